// What every side of latency_bench starts for a press: as its very first act it reads
// the monotonic clock and appends the reading, in nanoseconds, as one line to the
// file it is given. The bench compares that moment with the clock it read just
// before writing the press, so neither its own wake-up nor its scheduling counts.
//
//   latency_stamp <file>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>
#include <cstdio>

int main(int argc, char** argv) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (argc != 2) {
        return 2;
    }
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%lld\n",
                                     (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    const int fd = open(argv[1], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return 1;
    }
    // One write of a whole line: a reader never sees half of it.
    const bool written = write(fd, line, std::size_t(length)) == length;
    return close(fd) == 0 && written ? 0 : 1;
}
