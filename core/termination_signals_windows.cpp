#include <csignal>

#include "core/termination_signals.h"

// Windows has no signals that end a windowed program: the session's end comes as a
// window message, which Qt turns into the application's quit, and a closed window
// ends the program as it does everywhere. Nothing is caught, so nothing is received.

bool TerminationSignals::catchSignals() {
    return true;
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::readPipe() {}

const char* TerminationSignals::name(int signalNumber) {
    switch (signalNumber) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}
