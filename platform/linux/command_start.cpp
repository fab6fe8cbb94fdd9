#include "platform/linux/command_start.h"

#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QAbstractEventDispatcher>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Told the exit status of a started process that ended with one other than 0.
using EndedInFailure = std::function<void(int status)>;

bool executableFile(const QFileInfo& f) {
    return f.isFile() && f.isExecutable();
}

// The program a command's first word names, or empty.
QString resolveProgram(const QString& word, const CommandFiles& files) {
    if (word.contains(QLatin1Char('/'))) {
        return files.isExecutableFile(word) ? files.absolutePath(word) : QString();
    }
    return files.findOnPath(word);
}

// Waits for a started process when it ends, so that it does not stay behind as a
// zombie. A pidfd turns readable when its process ends: the event loop watches it
// and nothing wakes up while the program runs; `failed`, if given, then hears of
// an end with an exit status other than 0. Without pidfds (kernels before 5.3) or
// without an event loop in this thread, a small thread waits instead, and the
// status goes unheard.
void reapWhenEnded(pid_t pid, const EndedInFailure& failed) {
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0 && QAbstractEventDispatcher::instance()) {
        auto* watch = new QSocketNotifier(pidfd, QSocketNotifier::Read);
        QObject::connect(watch, &QSocketNotifier::activated, watch, [watch, pid, pidfd, failed] {
            watch->setEnabled(false);
            int status = 0;
            const bool reaped = waitpid(pid, &status, WNOHANG) == pid;
            close(pidfd);
            watch->deleteLater();
            if (reaped && failed && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
                failed(WEXITSTATUS(status));
            }
        });
        return;
    }
    if (pidfd >= 0) {
        close(pidfd);
    }
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// How long the program steps aside once it has started another. posix_spawn returns
// when the new program is executing; this thread, woken up then, would take the
// processor back at once for the rest of the press (its feedback, the event loop),
// and while every processor is busy the new program's own start, its loading before
// it does anything, would wait behind that work. A short sleep lets it go first.
constexpr std::chrono::microseconds kStepAside{1000};

// Starts `program` (an absolute path) with `words` as its argument vector (the
// first word included), detached: a session of its own, no controlling terminal,
// standard streams on /dev/null, no other descriptor of ours, default signal
// handling; environment and current folder are ours. posix_spawn clones without
// copying our address space and returns once the program is executing, or with
// the error that kept it from executing. 0 or the errno value.
int spawnDetached(const QString& program, const QStringList& words,
                  const EndedInFailure& failed = {}) {
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> bytes;
    bytes.reserve(std::size_t(words.size()));
    for (const QString& w : words) {
        bytes.push_back(QFile::encodeName(w));
    }
    std::vector<char*> argv;
    for (QByteArray& b : bytes) {
        argv.push_back(b.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // The serial port and the X connection stay ours, even where a library forgot
    // close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    sigdelset(&signals, SIGKILL);
    sigdelset(&signals, SIGSTOP);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int error =
        posix_spawn(&pid, path.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error == 0) {
        reapWhenEnded(pid, failed);
        std::this_thread::sleep_for(kStepAside);
    }
    return error;
}

// Whether a file the system refused to execute reads as text: no NUL byte in its
// first block, as a shell checks before it runs a file as a script.
bool looksLikeText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && !file.read(512).contains('\0');
}

// Starts a program as execvp does: a text file without a "#!" line, which the
// system does not execute itself, is run by /bin/sh. A binary file it does not
// execute (a document with the executable bit) keeps the system's error.
int spawnProgram(const QString& program, const QStringList& words) {
    const int error = spawnDetached(program, words);
    if (error != ENOEXEC || !looksLikeText(program)) {
        return error;
    }
    const QString shell = QStringLiteral("/bin/sh");
    return spawnDetached(shell, QStringList{shell, program} + words.mid(1));
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

CommandWords splitCommandLine(const QString& commandLine) {
    CommandWords result;
    // The system's strings end at a NUL: the words after one would be dropped unseen.
    if (commandLine.contains(QChar(0))) {
        result.failure = QStringLiteral("The command line holds a NUL character.");
        return result;
    }
    const QByteArray line = QFile::encodeName(commandLine);
    gchar** argv = nullptr;
    GError* error = nullptr;
    if (!g_shell_parse_argv(line.constData(), nullptr, &argv, &error)) {
        result.failure = error ? QString::fromUtf8(error->message)
                               : QStringLiteral("The command line cannot be split into words.");
        g_clear_error(&error);
        return result;
    }
    for (gchar** word = argv; *word; ++word) {
        result.words << QFile::decodeName(*word);
    }
    g_strfreev(argv);
    return result;
}

CommandFiles CommandFiles::ofSystem() {
    return {[](const QString& path) { return executableFile(QFileInfo(path)); },
            [](const QString& path) { return QFileInfo(path).isFile(); },
            [](const QString& path) { return QFileInfo(path).absoluteFilePath(); },
            [](const QString& name) { return QStandardPaths::findExecutable(name); }};
}

CommandStart planCommandStart(const QString& commandLine, const CommandFiles& files) {
    CommandStart plan;
    plan.line = commandLine.trimmed();
    if (plan.line.isEmpty()) {
        plan.failure = QStringLiteral("The command line is empty.");
        return plan;
    }
    // Only a path is taken as a whole for a program: a bare name is looked up on
    // PATH, never in the current folder.
    if (plan.line.contains(QLatin1Char('/')) && files.isExecutableFile(plan.line)) {
        plan.wholeProgram = files.absolutePath(plan.line);
    }
    const CommandWords split = splitCommandLine(plan.line);
    plan.words = split.words;
    plan.failure = split.failure;
    if (!plan.words.isEmpty()) {
        plan.program = resolveProgram(plan.words.first(), files);
        if (plan.program.isEmpty()) {
            plan.failure = QStringLiteral("No program %1 was found.").arg(plan.words.first());
        }
    }
    if (files.isFile(plan.line)) {
        plan.document = files.absolutePath(plan.line);
    } else if (plan.words.size() == 1 && files.isFile(plan.words.first())) {
        plan.document = files.absolutePath(plan.words.first());
    }
    return plan;
}

bool startCommandLine(const QString& commandLine, QString* failure,
                      const std::function<void(const QString&)>& openerFailed) {
    const auto fail = [failure](const QString& reason) {
        if (failure) {
            *failure = reason;
        }
        return false;
    };
    const CommandStart plan = planCommandStart(commandLine, CommandFiles::ofSystem());
    // A file that cannot be executed although marked so (a document with the
    // executable bit, say) is opened as a document.
    if (!plan.wholeProgram.isEmpty() && spawnProgram(plan.wholeProgram, {plan.line}) == 0) {
        return true;
    }
    QString reason = plan.failure;
    if (!plan.program.isEmpty()) {
        const int error = spawnProgram(plan.program, plan.words);
        if (error == 0) {
            return true;
        }
        reason = QStringLiteral("%1: %2").arg(plan.program, errorText(error));
    }
    if (plan.document.isEmpty()) {
        return fail(reason);
    }
    const QString& document = plan.document;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        return fail(QStringLiteral("Documents are opened with xdg-open, which was not found."));
    }
    // The opener looks for an application after it started: its verdict comes as
    // its exit status, heard when it ends.
    EndedInFailure ended;
    if (openerFailed) {
        ended = [openerFailed, opener](int status) {
            openerFailed(QStringLiteral("%1 could not open the document (exit status %2)")
                             .arg(opener)
                             .arg(status));
        };
    }
    if (const int error = spawnDetached(opener, {QStringLiteral("xdg-open"), document}, ended)) {
        return fail(QStringLiteral("%1: %2").arg(opener, errorText(error)));
    }
    return true;
}
