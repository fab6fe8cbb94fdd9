// What the backend keeps with the user's session: the Run key, the single-instance
// object, and what the backend says it can do here.
#include <gtest/gtest.h>

#include "recorders.h"
#include "support/print_qt.h"

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The value "Quenda" under the Run key as the registry holds it; empty when none.
QString runValue() {
    wchar_t value[1024] = {};
    DWORD bytes = sizeof value;
    DWORD type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Quenda", RRF_RT_ANY, &type, value, &bytes) !=
        ERROR_SUCCESS) {
        return QString();
    }
    return type == REG_SZ ? QString::fromWCharArray(value) : QStringLiteral("not REG_SZ");
}

TEST(WindowsSession, AutostartIsTheRunValueWithTheQuotedProgram) {
    WindowsPlatform platform{recordedParts()};
    platform.deleteAutostart();
    ASSERT_FALSE(platform.autostartExists());
    EXPECT_FALSE(platform.deleteAutostart());  // there was none

    ASSERT_TRUE(platform.writeAutostart(QStringLiteral("C:/Program Files/Quenda/quenda.exe")));
    EXPECT_EQ(runValue(), QStringLiteral("\"C:\\Program Files\\Quenda\\quenda.exe\""));
    EXPECT_TRUE(platform.autostartExists());
    EXPECT_EQ(platform.autostartLocation(),
              QStringLiteral(
                  "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Quenda"));
    // Written again, the value is replaced.
    ASSERT_TRUE(platform.writeAutostart(QStringLiteral("D:\\q\\quenda.exe")));
    EXPECT_EQ(runValue(), QStringLiteral("\"D:\\q\\quenda.exe\""));

    EXPECT_TRUE(platform.deleteAutostart());
    EXPECT_EQ(runValue(), QString());
    EXPECT_FALSE(platform.autostartExists());
}

// The second copy is refused while the first lives, in this process or another one;
// the guard goes with the first.
TEST(WindowsSession, ASecondInstanceIsRefusedWhileTheFirstLives) {
    const QString name = QStringLiteral("Local\\QuendaTest.instance.%1").arg(GetCurrentProcessId());
    auto first = std::make_unique<WindowsPlatform>(recordedParts({}, {}, name));
    ASSERT_TRUE(first->claimSingleInstance());
    EXPECT_TRUE(first->claimSingleInstance());  // its own claim holds
    WindowsPlatform second{recordedParts({}, {}, name)};
    EXPECT_FALSE(second.claimSingleInstance());
    // Another process sees the object under its name.
    const std::wstring wide = name.toStdWString();
    HANDLE seen = OpenMutexW(SYNCHRONIZE, FALSE, wide.c_str());
    EXPECT_NE(seen, nullptr);
    CloseHandle(seen);
    first.reset();
    WindowsPlatform third{recordedParts({}, {}, name)};
    EXPECT_TRUE(third.claimSingleInstance());
}

// The desktop, the Run key and the shutdown privilege are there under Wine; whether
// the volume is, the backend says as the endpoint answers it.
TEST(WindowsSession, CapabilitiesSayWhatThisSystemHas) {
    WindowsPlatform platform{recordedParts()};
    const Capabilities can = platform.capabilities();
    EXPECT_TRUE(can.listWindows.available) << can.listWindows.reason;
    EXPECT_TRUE(can.synthesiseInput.available) << can.synthesiseInput.reason;
    EXPECT_TRUE(can.powerOff.available) << can.powerOff.reason;
    EXPECT_TRUE(can.writeAutostart.available) << can.writeAutostart.reason;

    WinVolume real;
    real.read();
    const Capabilities system = WindowsPlatform().capabilities();
    EXPECT_EQ(system.volume.available, real.failure().isEmpty());
    EXPECT_EQ(system.volume.reason, real.failure());
    std::printf("[ volume   ] the system's endpoint: %s\n",
                real.failure().isEmpty() ? "works" : real.failure().toLocal8Bit().constData());
}

// The one power step a test may take for real: the privilege, in its own token.
TEST(WindowsSession, TheShutdownPrivilegeIsEnabledInTheToken) {
    ASSERT_EQ(systemPowerCalls()->enableShutdownPrivilege(), 0u);
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    LUID shutdown{};
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &shutdown));
    PRIVILEGE_SET wanted{};
    wanted.PrivilegeCount = 1;
    wanted.Control = PRIVILEGE_SET_ALL_NECESSARY;
    wanted.Privilege[0].Luid = shutdown;
    BOOL enabled = FALSE;
    ASSERT_TRUE(PrivilegeCheck(token, &wanted, &enabled));
    CloseHandle(token);
    EXPECT_TRUE(enabled);
}

}  // namespace
