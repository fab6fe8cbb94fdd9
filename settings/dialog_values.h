#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/messages.h"

// The settings dialog's rules that need no window: which texts OK may take, and
// which serial devices the port page offers.
namespace DialogValues {

// A value OK refuses: the field's caption, the value as typed and why.
struct Refusal {
    QString field;
    QString value;
    QString reason;
};

// The numbers OK takes, as typed.
struct Numbers {
    QString pauseCommand;  // milliseconds between codes
    QString pauseReboot;   // seconds before a shutdown or restart
    QString timerStep;
    QString timerAmbit;
    QString stepMouse;
    QString stepMouseClick;
    QString repeatWindow;  // ms in which the same code again is a held button's repeat
};

// The first value that would break the program: not a whole number, or below 1.
// Every one of these is a count or a period that must be at least 1.
// `messages` words the reason.
std::optional<Refusal> check(const Numbers& numbers, const Messages& messages);

}  // namespace DialogValues
