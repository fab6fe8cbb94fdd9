/*
 * Powers off or restarts Windows through an exchangeable PowerCalls. request first enables the
 * shutdown privilege and returns the error text when that fails. It then calls InitiateShutdownW,
 * and only when that answers with a not-implemented code does it call ExitWindowsEx with matching
 * flags. SystemPowerCalls passes each call to the system and gives back an error code, 0 meaning
 * success.
 */
#include "platform/windows/win_power.h"

#include "platform/windows/win_error.h"

#include <windows.h>

namespace {

class SystemPowerCalls : public PowerCalls {
  public:
    unsigned long enableShutdownPrivilege() override {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
            return GetLastError();
        }
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        DWORD error = 0;
        if (!LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
            error = GetLastError();
        } else {
            // Succeeds also when the token lacks the privilege: GetLastError() tells.
            AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
            error = GetLastError();
        }
        // The token is closed on both paths; the enabled privilege stays in effect for the
        // process.
        CloseHandle(token);
        return error;
    }
    unsigned long InitiateShutdownW(unsigned long flags, unsigned long reason) override {
        // This call returns its error code itself, so no GetLastError is needed.
        return ::InitiateShutdownW(nullptr, nullptr, 0, flags, reason);
    }
    unsigned long ExitWindowsEx(unsigned flags, unsigned long reason) override {
        return ::ExitWindowsEx(flags, reason) ? 0 : GetLastError();
    }
};

// A planned shutdown for no reason the system has a name for.
constexpr unsigned long kReason =
    SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED;

// InitiateShutdownW is missing before Vista and in Wine, which say so in these ways.
bool notImplemented(unsigned long error) {
    return error == ERROR_CALL_NOT_IMPLEMENTED || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_PROC_NOT_FOUND;
}

}  // namespace

std::unique_ptr<PowerCalls> systemPowerCalls() {
    return std::make_unique<SystemPowerCalls>();
}

WinPower::WinPower(std::unique_ptr<PowerCalls> calls) : calls_(std::move(calls)) {}

QString WinPower::privilegeRefusal() {
    const unsigned long error = calls_->enableShutdownPrivilege();
    return error == 0 ? QString() : systemErrorText(error);
}

QString WinPower::request(Action action) {
    // Without the privilege neither call can succeed, so its refusal comes before either is tried.
    if (const QString refusal = privilegeRefusal(); !refusal.isEmpty()) {
        return refusal;
    }
    const bool off = action == Action::PowerOff;
    unsigned long error =
        calls_->InitiateShutdownW(off ? SHUTDOWN_POWEROFF : SHUTDOWN_RESTART, kReason);
    // Only these codes fall back; any other error, such as a refusal, is reported as it is.
    if (notImplemented(error)) {
        error = calls_->ExitWindowsEx(off ? EWX_POWEROFF : EWX_REBOOT, kReason);
    }
    // The last call made decides. A missing InitiateShutdownW followed by a successful
    // ExitWindowsEx gives an empty string.
    return error == 0 ? QString() : systemErrorText(error);
}
