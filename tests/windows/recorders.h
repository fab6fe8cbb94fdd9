#pragma once

#include "stream_qt.h"

#include <QHash>
#include <QStringList>
#include <memory>

#include <windows.h>

#include "platform/windows/win_power.h"
#include "platform/windows/win_volume.h"
#include "platform/windows/windows_platform.h"

// Stand-ins for the calls Wine cannot make for real: they log each call with its
// values ("InitiateShutdownW 0x8 0x80000000") into a list the test keeps, and answer
// from fields the test sets.
struct PowerRecorder : PowerCalls {
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    unsigned long privilegeError = 0;
    unsigned long initiateError = 0;
    unsigned long exitError = 0;

    unsigned long enableShutdownPrivilege() override {
        *calls << QStringLiteral("enableShutdownPrivilege");
        return privilegeError;
    }
    unsigned long InitiateShutdownW(unsigned long flags, unsigned long reason) override {
        *calls
            << QStringLiteral("InitiateShutdownW 0x%1 0x%2").arg(flags, 0, 16).arg(reason, 0, 16);
        return initiateError;
    }
    unsigned long ExitWindowsEx(unsigned flags, unsigned long reason) override {
        *calls << QStringLiteral("ExitWindowsEx 0x%1 0x%2").arg(flags, 0, 16).arg(reason, 0, 16);
        return exitError;
    }
};

struct EndpointRecorder : EndpointVolumeCalls {
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    unsigned channels = 2;
    QList<float> levels{0, 0};
    QHash<QString, long> results;  // call name -> HRESULT; S_OK when absent

    long GetChannelCount(unsigned* count) override {
        *calls << QStringLiteral("GetChannelCount");
        *count = channels;
        return results.value(QStringLiteral("GetChannelCount"));
    }
    long GetChannelVolumeLevelScalar(unsigned channel, float* level) override {
        *calls << QStringLiteral("GetChannelVolumeLevelScalar %1").arg(channel);
        *level = levels.value(int(channel));
        return results.value(QStringLiteral("GetChannelVolumeLevelScalar"));
    }
    long SetChannelVolumeLevelScalar(unsigned channel, float level) override {
        *calls << QStringLiteral("SetChannelVolumeLevelScalar %1 %2")
                      .arg(channel)
                      .arg(level, 0, 'g', 8);
        if (int(channel) < levels.size()) {
            levels[int(channel)] = level;
        }
        return results.value(QStringLiteral("SetChannelVolumeLevelScalar"));
    }
};

// Hands out copies of one endpoint script, every copy logging into the same list.
inline WinVolume::Opener openerOf(const EndpointRecorder& script) {
    return [script](QString*) { return std::make_unique<EndpointRecorder>(script); };
}

// A backend whose power calls and volume endpoint are recorders, with a single-instance
// object of its own: what every test of the backend uses, so that none can power off
// the machine.
inline WindowsPlatform::Parts recordedParts(const PowerRecorder& power = {},
                                            const EndpointRecorder& volume = {},
                                            const QString& instanceName = {}) {
    return {std::make_unique<PowerRecorder>(power), openerOf(volume),
            instanceName.isEmpty()
                ? QStringLiteral("Local\\QuendaTest.%1").arg(GetCurrentProcessId())
                : instanceName};
}
