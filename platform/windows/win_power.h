#pragma once

#include <QString>
#include <memory>

// The Win32 calls that power the machine off or restart it, each giving back its
// error code (0 when it worked), so that a test can put a recorder in their place:
// no test may power off the machine it runs on.
class PowerCalls {
  public:
    virtual ~PowerCalls() = default;
    // OpenProcessToken, LookupPrivilegeValueW(SE_SHUTDOWN_NAME) and AdjustTokenPrivileges
    // enabling it; GetLastError() after them (ERROR_NOT_ALL_ASSIGNED: the user may not).
    virtual unsigned long enableShutdownPrivilege() = 0;
    // InitiateShutdownW(nullptr, nullptr, 0, flags, reason): its own result.
    virtual unsigned long InitiateShutdownW(unsigned long flags, unsigned long reason) = 0;
    // ExitWindowsEx(flags, reason): 0 when it returned TRUE, else GetLastError().
    virtual unsigned long ExitWindowsEx(unsigned flags, unsigned long reason) = 0;
};

// The system's own calls.
std::unique_ptr<PowerCalls> systemPowerCalls();

// Power off and restart with the shutdown privilege: InitiateShutdownW, or where the
// system has no such call, ExitWindowsEx. Applications still running may ask to save
// their work (nothing is forced), and the system's shutdown dialog counts no time of
// its own: the program counted down already.
class WinPower {
  public:
    enum class Action { PowerOff, Reboot };
    explicit WinPower(std::unique_ptr<PowerCalls> calls = systemPowerCalls());

    // Empty when the system took the request, else its reason.
    QString request(Action action);
    // Whether the user may power the machine off: empty when so, else why not.
    QString privilegeRefusal();

  private:
    std::unique_ptr<PowerCalls> calls_;
};
