// Preloaded into the program under test (LD_PRELOAD) to give one folder the faults a
// save must survive, which root (the tests' user here) never meets on its own:
//   QUENDA_FAULT_FOLDER       the folder, an absolute path without a trailing slash
//   QUENDA_FAULT_NO_NEW_FILES "1": no new file can be made in it (EACCES), as in a
//                             folder the user may not write to; files already there
//                             still open for writing
//   QUENDA_FAULT_SLOW_WRITE   milliseconds each write to a file in it waits, writing
//                             at most 512 bytes at a time, so a test can stop the
//                             program in the middle of a save
// Every other call goes to the C library unchanged.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

const char* faultFolder() {
    const char* folder = std::getenv("QUENDA_FAULT_FOLDER");
    return folder && *folder ? folder : nullptr;
}

// Whether `path` names an entry right inside the fault folder. A relative path is
// taken from the working folder.
bool inFolder(const char* path) {
    const char* folder = faultFolder();
    if (!folder || !path) {
        return false;
    }
    char absolute[4096];
    if (path[0] != '/') {
        char cwd[2048];
        if (!getcwd(cwd, sizeof cwd)) {
            return false;
        }
        std::snprintf(absolute, sizeof absolute, "%s/%s", cwd, path);
        path = absolute;
    }
    const std::size_t length = std::strlen(folder);
    return std::strncmp(path, folder, length) == 0 && path[length] == '/' &&
           std::strchr(path + length + 1, '/') == nullptr;
}

bool isUnnamed(int flags) {
    return (flags & O_TMPFILE) == O_TMPFILE;
}

// Refuses to make a new file in the fault folder, named or unnamed (O_TMPFILE on the
// folder itself); true with errno set when refused.
bool refusesNewFile(const char* path, int flags) {
    const char* noNew = std::getenv("QUENDA_FAULT_NO_NEW_FILES");
    const char* folder = faultFolder();
    if (!noNew || std::strcmp(noNew, "1") != 0 || !folder || !path) {
        return false;
    }
    struct stat status;
    const bool refused = isUnnamed(flags) ? std::strcmp(path, folder) == 0
                                          : (flags & O_CREAT) && inFolder(path) &&
                                                ((flags & O_EXCL) || stat(path, &status) != 0);
    if (refused) {
        errno = EACCES;
    }
    return refused;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list arguments) {
    return (flags & O_CREAT) || isUnnamed(flags) ? mode_t(va_arg(arguments, int)) : 0;
}

long slowWriteMs() {
    const char* slow = std::getenv("QUENDA_FAULT_SLOW_WRITE");
    return slow ? std::strtol(slow, nullptr, 10) : 0;
}

bool fdInFolder(int fd) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) {
        return false;
    }
    target[length] = '\0';
    return inFolder(target);
}

}  // namespace

extern "C" {

// open() and open64(), openat() and openat64(): the same checks before the real one.
#define FAULTY_OPEN(name)                                                            \
    int name(const char* path, int flags, ...) {                                     \
        va_list arguments;                                                           \
        va_start(arguments, flags);                                                  \
        const mode_t mode = modeOf(flags, arguments);                                \
        va_end(arguments);                                                           \
        return refusesNewFile(path, flags)                                           \
                   ? -1                                                              \
                   : next<int (*)(const char*, int, ...)>(#name)(path, flags, mode); \
    }
#define FAULTY_OPENAT(name)                                                                       \
    int name(int folder, const char* path, int flags, ...) {                                      \
        va_list arguments;                                                                        \
        va_start(arguments, flags);                                                               \
        const mode_t mode = modeOf(flags, arguments);                                             \
        va_end(arguments);                                                                        \
        return (folder == AT_FDCWD || path[0] == '/') && refusesNewFile(path, flags)              \
                   ? -1                                                                           \
                   : next<int (*)(int, const char*, int, ...)>(#name)(folder, path, flags, mode); \
    }
FAULTY_OPEN(open)
FAULTY_OPEN(open64)
FAULTY_OPENAT(openat)
FAULTY_OPENAT(openat64)

ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    const long ms = slowWriteMs();
    if (ms > 0 && size > 0 && fdInFolder(fd)) {
        const timespec pause{ms / 1000, (ms % 1000) * 1000000};
        nanosleep(&pause, nullptr);
        return real(fd, data, size < 512 ? size : 512);
    }
    return real(fd, data, size);
}

}  // extern "C"
