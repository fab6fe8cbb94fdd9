#pragma once

#include <QString>

// Starts what a command line names: a program with its arguments through
// CreateProcessW, which reads the line as Windows reads every command line (a
// program path with blanks in quotes, or unquoted where the longest path that
// exists is meant), or a document, or any file that is no program, through the
// shell's default action (ShellExecuteExW), as a double click in Explorer does.
// A console program runs without a console window; the started process is in a
// process group of its own and keeps none of our handles. Returns whether something
// was started; when nothing was, `failure` (if given) has the system's reason.
bool startCommandLine(const QString& commandLine, QString* failure = nullptr);

// The line as one file name: the line itself, or what stands inside the quotes of
// a line that is one quoted word.
QString lineAsOneFileName(const QString& line);
