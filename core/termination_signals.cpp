/*
 * Carries SIGTERM, SIGINT and SIGHUP into the Qt event loop through a pipe. catchSignals must run
 * before a TerminationSignals is made: it creates the pipe and installs a handler that writes each
 * signal's number into it as one byte. The object then watches the read end and emits received
 * once for each byte. The handler, catchSignals and the object share only the two descriptors
 * below.
 */
#include "core/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe from the handlers to the event loop; both ends never block.
int pipeRead = -1;
// -1 until catchSignals has made the pipe; a second call uses this to return early.
int pipeWrite = -1;

extern "C" void onTerminationSignal(int signalNumber) {
    // write may change errno, and the interrupted code may still be about to read it, so it is put
    // back afterwards.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    // A full pipe holds enough signals already: this one may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(pipeWrite, &byte, 1);
    errno = savedErrno;
}

bool startedIgnored(int signalNumber) {
    struct sigaction current {};
    // A null new action only queries the disposition. If the query fails this returns false, and
    // the handler is installed.
    return ::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

bool TerminationSignals::catchSignals() {
    if (pipeWrite >= 0) {
        return true;
    }
    int ends[2];
    // O_NONBLOCK keeps a full pipe from blocking the handler and lets readPipe's loop end once the
    // pipe is empty; O_CLOEXEC keeps started programs from inheriting the ends.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "quenda: cannot watch for termination signals (%s)\n",
                     std::strerror(errno));
        return false;
    }
    pipeRead = ends[0];
    pipeWrite = ends[1];
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the handler leaves all the work to the loop.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals) {
        if (!startedIgnored(signalNumber)) {
            ::sigaction(signalNumber, &action, nullptr);
        }
    }
    return true;
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // Without a pipe no notifier is made and received is never emitted.
    if (pipeRead < 0) {
        return;
    }
    notifier_ = new QSocketNotifier(pipeRead, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::readPipe() {
    char bytes[16];
    ssize_t count = 0;
    // Reads until read returns 0 or -1, which it does once the non-blocking pipe is empty, so one
    // activation drains every waiting byte.
    while ((count = ::read(pipeRead, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            // The unsigned cast keeps a byte above 127 from turning negative.
            Q_EMIT received(static_cast<unsigned char>(bytes[i]));
        }
    }
}

const char* TerminationSignals::name(int signalNumber) {
    switch (signalNumber) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}
