// The signals that ask the program to end reach its event loop. Each case runs in a
// child process of its own (a death test), so this suite never catches a signal meant
// to end it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "core/termination_signals.h"

namespace {

struct Case {
    const char* what;
    int ignoredAtStart;  // 0: none
    QList<int> raised;
    QList<int> received;
};

// In the child: raises the signals, runs the event loop a while, and ends with 0 when
// the watcher told of exactly the expected ones (else says what it got).
[[noreturn]] void raiseAndListen(const Case& c) {
    if (c.ignoredAtStart != 0) {
        std::signal(c.ignoredAtStart, SIG_IGN);
    }
    if (!TerminationSignals::catchSignals()) {
        std::exit(2);
    }
    for (const int signalNumber : c.raised) {
        std::raise(signalNumber);  // without a handler this ends the child
    }
    TerminationSignals watcher;  // made after the signals: they waited in the pipe
    QList<int> got;
    QObject::connect(&watcher, &TerminationSignals::received,
                     [&got](int signalNumber) { got << signalNumber; });
    const QDeadlineTimer deadline(2000);
    while (got.size() < c.received.size() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);  // nothing more comes
    for (const int signalNumber : got) {
        std::fprintf(stderr, "received %s\n", TerminationSignals::name(signalNumber));
    }
    std::exit(got == c.received ? 0 : 1);
}

}  // namespace

TEST(TerminationSignalsDeathTest, EachReachesTheEventLoopAndTheProgramGoesOn) {
    const Case cases[] = {
        {"one of each", 0, {SIGTERM, SIGINT, SIGHUP}, {SIGTERM, SIGINT, SIGHUP}},
        {"the same twice", 0, {SIGTERM, SIGTERM}, {SIGTERM, SIGTERM}},
        // nohup: the hang-up stays ignored, the others are caught.
        {"ignored at start", SIGHUP, {SIGHUP, SIGTERM}, {SIGTERM}},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(raiseAndListen(c), ::testing::ExitedWithCode(0), "") << c.what;
    }
}
