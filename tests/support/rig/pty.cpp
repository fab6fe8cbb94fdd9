/*
 * A pseudo-terminal pair that plays a serial receiver for the program under test. The constructor
 * opens both ends in raw mode and keeps both descriptors until destruction. send() writes into the
 * controller end, and receive() reads back what the program wrote to the device end. hangUp()
 * forks a short-lived child that takes the device as its controlling terminal and calls vhangup()
 * on it.
 */
#include "support/rig/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace rig {

PseudoTerminal::PseudoTerminal() {
    char name[256] = {};
    termios raw{};
    // Raw mode is applied to the device end when it is created, so no echo, line editing or
    // character translation touches the bytes either way.
    cfmakeraw(&raw);
    if (openpty(&controller_, &device_, name, &raw, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    // Close-on-exec on both ends keeps the processes the test starts from inheriting them; the
    // program reaches the line only by opening the device path.
    fcntl(controller_, F_SETFD, FD_CLOEXEC);
    fcntl(device_, F_SETFD, FD_CLOEXEC);
    path_ = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal() {
    close(controller_);
    close(device_);
}

bool PseudoTerminal::send(const QByteArray& bytes) {
    qsizetype done = 0;
    // write() may take only part of the buffer, so this loops until all is written and retries on
    // EINTR; any other failure returns false, possibly after some bytes already went out.
    while (done < bytes.size()) {
        const ssize_t n = write(controller_, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

// Only calls that are safe after fork() in the child.
bool PseudoTerminal::hangUp() {
    // The path is converted before fork(), so the child only reads an existing buffer.
    const QByteArray path = path_.toLocal8Bit();
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        signal(SIGHUP, SIG_IGN);  // the hang-up is sent to the session too
        // A new session has no controlling terminal, which is what lets TIOCSCTTY make the freshly
        // opened device this child's controlling terminal, as vhangup() requires.
        setsid();
        const int line = open(path.constData(), O_RDWR);
        const bool owned = line >= 0 && ioctl(line, TIOCSCTTY, 1) == 0;
        // The exit status carries the outcome to the parent: 0 only when the open, the ioctl and
        // vhangup() all succeeded.
        _exit(owned && vhangup() == 0 ? 0 : 1);
    }
    int status = 0;
    // Reaps the child, retrying when a signal interrupts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QByteArray PseudoTerminal::receive(milliseconds limit) {
    QByteArray out;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{controller_, POLLIN, 0};
        // The full remaining time is spent waiting only while nothing has arrived; after that,
        // zero-timeout polls just drain what is already buffered. Example: limit 500 ms and the
        // program writes 10 bytes at 100 ms, so the first poll returns after about 100 ms, 10
        // bytes are read, the next poll returns 0 and those 10 bytes are returned.
        const int r =
            poll(&p, 1, out.isEmpty() ? static_cast<int>(qMax<qint64>(0, left.count())) : 0);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        // A timeout, a poll error or a wake-up without readable data (such as POLLHUP) ends the
        // read with whatever was collected.
        if (r <= 0 || !(p.revents & POLLIN)) {
            return out;
        }
        char buffer[4096];
        const ssize_t n = read(controller_, buffer, sizeof buffer);
        if (n <= 0) {
            return out;
        }
        out.append(buffer, n);
    }
}

}  // namespace rig
