#pragma once

#include <QString>

// Start with the session the Windows way: the value "Quenda" under the user's Run
// key, holding the program's path in quotes (a path with blanks would otherwise be
// read as a program and its arguments).
namespace WinAutostart {

// Where the entry lives, for messages.
QString location();
// The value's text for a program file.
QString runValue(const QString& programPath);

bool write(const QString& programPath);
// Removes the value; false when there was none or it stays.
bool remove();
bool exists();
// Why the entry cannot be written; empty when it can.
QString writeRefusal();

}  // namespace WinAutostart
