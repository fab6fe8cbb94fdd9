#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts what a command line names, without a shell: a program with its arguments,
// or a document, handed to the desktop's opener (xdg-open). The program is a path
// to an executable file or a name found on PATH; a line that is as a whole the path
// of a file also works when that path holds blanks and no quotes. Returns whether
// a process was started; when none was, `failure` (if given) says why. The started
// process runs on by itself, in a session of its own, with its standard streams
// on /dev/null; it is waited for when it ends, so it never lingers as a zombie.
// A bare name (no slash) is a program on PATH only, never a file of the current
// folder. A text file without "#!" that the system does not execute is run by
// /bin/sh, as execvp does. A document's opener that ends in failure is told to
// `openerFailed` (with the reason) once it ended, by the event loop of the calling
// thread; without one it goes unheard.
bool startCommandLine(const QString& commandLine, QString* failure = nullptr,
                      const std::function<void(const QString&)>& openerFailed = {});

// The words of a command line, split as a POSIX shell splits them (blanks, single
// and double quotes, backslash, a word starting with # begins a comment) with no
// expansion at all: $HOME, $(...), * and ~ stay as written. A line that cannot be
// split (a quote left open) or holds no word gives no words and a failure.
struct CommandWords {
    QStringList words;
    QString failure;
};
CommandWords splitCommandLine(const QString& commandLine);

// What the start rules need to know of the files a line names.
struct CommandFiles {
    std::function<bool(const QString& path)> isExecutableFile;
    std::function<bool(const QString& path)> isFile;
    std::function<QString(const QString& path)> absolutePath;
    // The program a bare name (no slash) names on PATH, or empty.
    std::function<QString(const QString& name)> findOnPath;

    // The files of this system and its PATH.
    static CommandFiles ofSystem();
};

// What startCommandLine tries, in this order, until one starts: the whole line as a
// program (only a path, never a bare name), the first word as the program with the
// other words as its arguments, the line or its one word as a document. Deciding
// only: nothing is started.
struct CommandStart {
    QString line;          // the command line without surrounding blanks
    QString wholeProgram;  // the line as the path of a program, run with no arguments
    QStringList words;     // the line split into words
    QString program;       // the program the first word names
    QString document;      // the file the opener is given
    QString failure;       // why the words name no program
};
CommandStart planCommandStart(const QString& commandLine, const CommandFiles& files);
