// The volume and power calls, which Wine cannot carry out (its endpoint volume says
// E_NOTIMPL, it has no InitiateShutdownW, and ExitWindowsEx would end the test's own
// session), against recorders of the exact calls and their values.
#include <gtest/gtest.h>

#include "recorders.h"
#include "support/print_qt.h"

namespace {

constexpr long kNotImplemented = long(0x80004001);  // E_NOTIMPL
constexpr unsigned long kUsersLoggedOn = 1191;      // ERROR_SHUTDOWN_USERS_LOGGED_ON

// The 16-bit level survives the trip through the endpoint's scalar, every one of them.
TEST(WindowsVolume, EveryLevelSurvivesTheScalar) {
    for (int level = 0; level <= 0xFFFF; ++level) {
        ASSERT_EQ(WinVolume::level(WinVolume::scalar(std::uint16_t(level))), level);
    }
    EXPECT_EQ(WinVolume::level(1.5f), 0xFFFF);
    EXPECT_EQ(WinVolume::level(-0.5f), 0);
}

TEST(WindowsVolume, ChannelsPackLeftLowRightHigh) {
    const struct {
        unsigned channels;
        QList<float> levels;
        std::uint32_t read;
        std::uint32_t write;
        QStringList sets;
    } cases[] = {
        {2,
         {0.25f, 1.0f},
         0xFFFF4000u,
         0x8000FFFFu,
         {"SetChannelVolumeLevelScalar 0 1", "SetChannelVolumeLevelScalar 1 0.50000763"}},
        // Mono: one level read for both, the louder one written.
        {1, {0.5f}, 0x80008000u, 0x30001000u, {"SetChannelVolumeLevelScalar 0 0.18750286"}},
        // Surround: the front pair only.
        {6,
         {0.0f, 0.5f, 1, 1, 1, 1},
         0x80000000u,
         0x0000FFFFu,
         {"SetChannelVolumeLevelScalar 0 1", "SetChannelVolumeLevelScalar 1 0"}},
    };
    for (const auto& c : cases) {
        EndpointRecorder endpoint;
        endpoint.channels = c.channels;
        endpoint.levels = c.levels;
        WindowsPlatform platform{recordedParts({}, endpoint)};
        EXPECT_EQ(platform.waveVolume(), c.read) << c.channels;
        endpoint.calls->clear();
        platform.setWaveVolume(c.write);
        EXPECT_EQ(*endpoint.calls, QStringList{"GetChannelCount"} + c.sets) << c.channels;
        EXPECT_TRUE(platform.capabilities().volume.available);
    }
}

// The endpoint of Wine: every call refused. Reading gives 0, nothing is set, and the
// capability says which call failed and how.
TEST(WindowsVolume, AnEndpointThatRefusesIsSaid) {
    for (const QString& refusing :
         {QStringLiteral("GetChannelCount"), QStringLiteral("GetChannelVolumeLevelScalar"),
          QStringLiteral("SetChannelVolumeLevelScalar")}) {
        EndpointRecorder endpoint;
        endpoint.levels = {0.5f, 0.5f};
        endpoint.results[refusing] = kNotImplemented;
        WindowsPlatform platform{recordedParts({}, endpoint)};
        const bool readFails = refusing != QLatin1String("SetChannelVolumeLevelScalar");
        EXPECT_EQ(platform.waveVolume(), readFails ? 0u : 0x80008000u) << refusing;
        platform.setWaveVolume(0xFFFFFFFFu);
        // No count, nothing set; a failed level set ends the write.
        const qsizetype sets = refusing == QLatin1String("GetChannelCount")               ? 0
                               : refusing == QLatin1String("SetChannelVolumeLevelScalar") ? 1
                                                                                          : 2;
        EXPECT_EQ(endpoint.calls->filter(QStringLiteral("SetChannel")).size(), sets)
            << *endpoint.calls;
        if (readFails) {
            const Capabilities::Ability volume = platform.capabilities().volume;
            EXPECT_FALSE(volume.available) << refusing;
            EXPECT_TRUE(volume.reason.contains(refusing)) << volume.reason;
            EXPECT_TRUE(volume.reason.contains(QLatin1String("0x80004001"))) << volume.reason;
        }
    }
    WindowsPlatform none{{std::make_unique<PowerRecorder>(),
                          [](QString* why) {
                              *why = QStringLiteral("no output");
                              return std::unique_ptr<EndpointVolumeCalls>();
                          },
                          QStringLiteral("Local\\QuendaTest.none")}};
    EXPECT_EQ(none.waveVolume(), 0u);
    none.setWaveVolume(0x12345678u);
    EXPECT_EQ(none.capabilities().volume.reason, QStringLiteral("no output"));
}

// Power off and restart: the privilege first, then InitiateShutdownW; ExitWindowsEx
// only where that call is missing; a refusal's reason in the system's words.
TEST(WindowsPower, CallsInOrderWithTheirValues) {
    const struct {
        bool powerOff;
        unsigned long privilegeError, initiateError, exitError;
        QStringList calls;
        QString failureEnd;  // empty: the request was taken
    } cases[] = {
        {true, 0, 0, 0, {"enableShutdownPrivilege", "InitiateShutdownW 0x8 0x80000000"}, {}},
        {false, 0, 0, 0, {"enableShutdownPrivilege", "InitiateShutdownW 0x4 0x80000000"}, {}},
        // Wine and systems before Vista: not implemented.
        {true,
         0,
         ERROR_CALL_NOT_IMPLEMENTED,
         0,
         {"enableShutdownPrivilege", "InitiateShutdownW 0x8 0x80000000",
          "ExitWindowsEx 0x8 0x80000000"},
         {}},
        {false,
         0,
         ERROR_CALL_NOT_IMPLEMENTED,
         ERROR_PRIVILEGE_NOT_HELD,
         {"enableShutdownPrivilege", "InitiateShutdownW 0x4 0x80000000",
          "ExitWindowsEx 0x2 0x80000000"},
         "(error 1314)"},
        // Refused for a reason of its own: no second attempt.
        {true,
         0,
         kUsersLoggedOn,
         0,
         {"enableShutdownPrivilege", "InitiateShutdownW 0x8 0x80000000"},
         "(error 1191)"},
        // The user may not: nothing is asked.
        {true, ERROR_NOT_ALL_ASSIGNED, 0, 0, {"enableShutdownPrivilege"}, "(error 1300)"},
    };
    for (const auto& c : cases) {
        PowerRecorder power;
        power.privilegeError = c.privilegeError;
        power.initiateError = c.initiateError;
        power.exitError = c.exitError;
        WindowsPlatform platform{recordedParts(power)};
        const bool taken = c.powerOff ? platform.powerOff() : platform.reboot();
        EXPECT_EQ(*power.calls, c.calls);
        EXPECT_EQ(taken, c.failureEnd.isEmpty()) << c.calls.last();
        EXPECT_TRUE(platform.powerFailure().endsWith(c.failureEnd)) << platform.powerFailure();
        EXPECT_EQ(platform.powerFailure().isEmpty(), c.failureEnd.isEmpty());
    }
}

TEST(WindowsPower, ThePrivilegeDecidesTheCapability) {
    PowerRecorder refused;
    refused.privilegeError = ERROR_NOT_ALL_ASSIGNED;
    const Capabilities::Ability power =
        WindowsPlatform{recordedParts(refused)}.capabilities().powerOff;
    EXPECT_FALSE(power.available);
    EXPECT_TRUE(power.reason.endsWith(QLatin1String("(error 1300)"))) << power.reason;
    EXPECT_EQ(*refused.calls, QStringList{"enableShutdownPrivilege"});  // nothing more
}

}  // namespace
