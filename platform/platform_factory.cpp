#include "platform/platform.h"

#if defined(Q_OS_LINUX)
#include "platform/linux/linux_platform.h"
#elif defined(Q_OS_WIN)
#include "platform/windows/windows_platform.h"
#else
#include "platform/null_platform.h"
#endif

std::unique_ptr<Platform> createPlatform() {
#if defined(Q_OS_LINUX)
    // The Linux backend finds out at run time which of its parts the desktop
    // supports (an X display, XTEST, logind); capabilities() says which.
    return std::make_unique<LinuxPlatform>();
#elif defined(Q_OS_WIN)
    // Win32 has every part on any desktop a user sees; capabilities() says what the
    // system does not implement (the endpoint volume under Wine, for one).
    return std::make_unique<WindowsPlatform>();
#else
    return std::make_unique<NullPlatform>(
        QStringLiteral("Quenda has no backend for this system yet"));
#endif
}
