#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/messages.h"

// The settings dialog's rules that need no window: which texts OK may take, and
// which serial devices the port page offers.
namespace DialogValues {

// A value OK refuses: the field's name, the value as typed and why.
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

// Why a value would break the program, in the words of `messages`: not a whole
// number, or below 1 (every one of these is a count or a period that must be at
// least 1). Nothing for a value that will do.
std::optional<QString> whyRefused(const QString& value, const Messages& messages);

// The first value that would break the program. `names` holds each field's name as
// the dialog shows it, in the same places as the values.
std::optional<Refusal> check(const Numbers& numbers, const Numbers& names,
                             const Messages& messages);

}  // namespace DialogValues
