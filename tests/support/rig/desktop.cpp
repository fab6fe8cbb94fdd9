/*
 * Builds the private world a system test runs in. TestHome makes a temporary folder with
 * configuration, runtime, log and work folders, links a pseudo-terminal in as the first serial
 * port, and derives from it an environment that points away from the real user's session. Desktop
 * takes that environment, starts an X server, sets DISPLAY and QT_QPA_PLATFORM for it, and then
 * starts the chosen helpers; it stops them in reverse order. Quenda and Witness run child
 * processes in such an environment, each logging under its own numbered base from nextLogBase.
 * When the home is destroyed it prints the error logs of a failed test, unless QUENDA_RIG_KEEP
 * asks for the folder to be kept.
 */
#include "support/rig/desktop.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace rig {

// QTemporaryDir fills in the XXXXXX with a unique suffix; if the folder cannot be created, the
// object is left invalid, which the next check catches.
TestHome::TestHome() : dir_(QDir::tempPath() + QStringLiteral("/quenda-rig-XXXXXX")) {
    if (!dir_.isValid()) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    // Every folder that environment() points a child at must already exist before any child
    // starts; mkpath also succeeds when a folder is already there.
    for (const QString& sub :
         {configHome(), runtimeDir(), logDir(), workDir(), path() + QStringLiteral("/home"),
          path() + QStringLiteral("/cache"), path() + QStringLiteral("/data")}) {
        if (!QDir().mkpath(sub)) {
            throw std::runtime_error("cannot create " + sub.toStdString());
        }
    }
    // XDG_RUNTIME_DIR must belong to the user alone.
    QFile::setPermissions(runtimeDir(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The serial ports "COM n" of the program are <home>/dev/ttyS<n-1>; the first
    // is a pseudo-terminal, the others do not exist.
    if (!QDir().mkpath(path() + QStringLiteral("/dev")) ||
        !QFile::link(firstPort_.devicePath(), path() + QStringLiteral("/dev/ttyS0"))) {
        throw std::runtime_error("cannot link the first serial port");
    }
}

// Keeping the folder takes precedence over printing the logs. HasFailure looks at the current
// test, so the logs are printed only after a failure. In every case other than keeping,
// QTemporaryDir deletes the folder.
TestHome::~TestHome() {
    if (qEnvironmentVariableIsSet("QUENDA_RIG_KEEP")) {
        dir_.setAutoRemove(false);
        std::fprintf(stderr, "[rig] kept %s for inspection\n", qPrintable(path()));
    } else if (::testing::Test::HasFailure()) {
        printErrorLogs();
    }
}

// What the helpers and the program said on their error output, for the failure's
// record; the folder itself goes.
void TestHome::printErrorLogs() const {
    // Sorting by name follows start order, because nextLogBase prefixes each base with a
    // zero-padded counter such as 01 or 02.
    const QFileInfoList logs =
        QDir(logDir()).entryInfoList({QStringLiteral("*.err")}, QDir::Files, QDir::Name);
    for (const QFileInfo& log : logs) {
        QByteArray text = readFile(log.filePath());
        // Logs that are empty or hold only whitespace are skipped.
        if (text.trimmed().isEmpty()) {
            continue;
        }
        // A long log is cut to its last 4000 bytes with "..." in front.
        if (text.size() > 4000) {
            text = "..." + text.right(4000);
        }
        std::fprintf(stderr, "[rig] %s:\n%s\n", qPrintable(log.fileName()), text.constData());
    }
}

// The counter is incremented before use, so the first base is <logs>/01-name. A third call with
// "lircd" gives <logs>/03-lircd, and the caller adds the extension.
QString TestHome::nextLogBase(const QString& name) {
    return logDir() +
           QStringLiteral("/%1-%2").arg(++logCounter_, 2, 10, QLatin1Char('0')).arg(name);
}

QString TestHome::writeCommandFile(const QString& fileName, const QByteArray& header,
                                   const std::vector<files::Command>& commands) {
    const QString path = work(fileName);
    writeFile(path, files::commandFile(header, commands));
    return path;
}

void TestHome::writeSettings(files::Settings settings, const QString& commandFile,
                             const QList<QByteArray>& lines) {
    // An empty device means the test named none, so the receiver becomes the home's
    // pseudo-terminal.
    if (settings.comDevice.isEmpty()) {
        settings.comDevice = firstPortDevice().toUtf8();
    }
    settings.loadFile = commandFile.toUtf8();
    // settingsFile ends each line with CR LF, so splitting at '\n' leaves a '\r' on every piece. A
    // replacement gets its '\r' back, and join('\n') restores CR LF.
    QList<QByteArray> text = files::settingsFile(settings).split('\n');
    for (QByteArray& line : text) {
        for (const QByteArray& wanted : lines) {
            // The key runs up to and including the first ": ". For example, "Show time command: 1"
            // gives the key "Show time command: ", which matches the generated "Show time command:
            // 3\r". When several wanted lines share a key, the last one wins. A wanted line with
            // no ": " gets indexOf -1, so its key is only its first character.
            const QByteArray key = wanted.left(wanted.indexOf(": ") + 2);
            if (line.startsWith(key)) {
                line = wanted + '\r';
            }
        }
    }
    if (!QDir().mkpath(programFolder())) {
        throw std::runtime_error("cannot create the program folder");
    }
    writeFile(programFolder() + QStringLiteral("/QUENDA.ini"), text.join('\n'));
}

// Starts from the inherited environment and removes the variables that would reach the real
// session: display, desktop, Qt theme and scaling, locale, sound server. It then points the home
// and the XDG folders into this test folder.
Environment TestHome::environment() const {
    Environment env = Environment::inherited();
    for (const char* name : {"DISPLAY",
                             "WAYLAND_DISPLAY",
                             "XAUTHORITY",
                             "SESSION_MANAGER",
                             "QT_QPA_PLATFORM",
                             "QT_QPA_PLATFORMTHEME",
                             "QT_STYLE_OVERRIDE",
                             "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS",
                             "QT_AUTO_SCREEN_SCALE_FACTOR",
                             "XDG_CURRENT_DESKTOP",
                             "XDG_SESSION_TYPE",
                             "DESKTOP_SESSION",
                             "XDG_DATA_DIRS",
                             "XDG_CONFIG_DIRS",
                             "LANGUAGE",
                             "LC_ALL",
                             "LC_MESSAGES",
                             "LC_CTYPE",
                             "PULSE_SERVER"}) {
        env.unset(QString::fromLatin1(name));
    }
    env.set(QStringLiteral("HOME"), path() + QStringLiteral("/home"));
    env.set(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    env.set(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    env.set(QStringLiteral("XDG_CACHE_HOME"), path() + QStringLiteral("/cache"));
    env.set(QStringLiteral("XDG_DATA_HOME"), path() + QStringLiteral("/data"));
    // The session bus address is set to a value that names no bus, so the program gets no session
    // bus.
    env.set(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    // Never the machine's system bus, through which a program could power it off: a
    // test that needs one starts its own (rig::SystemBus), all others get none.
    env.set(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
            QStringLiteral("unix:path=") + runtimeDir() + QStringLiteral("/no_system_bus"));
    // The program looks for its serial ports under this prefix; together with the ttyS0 link made
    // in the constructor, this makes COM 1 the pseudo-terminal.
    env.set(QStringLiteral("QUENDA_COM_PREFIX"), path() + QStringLiteral("/dev/ttyS"));
    // An English, UTF-8 locale: the first start picks the interface language from it.
    env.set(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return env;
}

// home_ is the first member, so it exists before this body runs. The server starts with the home's
// environment, and only afterwards does env_ receive its DISPLAY, so the inspector and the helpers
// connect to this server.
Desktop::Desktop(DesktopOptions options) {
    env_ = home_.environment();
    server_.emplace(home_.logDir(), env_, options.serverArguments);
    env_.set(QStringLiteral("DISPLAY"), server_->display());
    env_.set(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    inspector_ = std::make_unique<XInspector>(server_->display());
    if (options.windowManager) {
        windowManager_.emplace(home_.logDir(), env_, *inspector_);
    }
    if (options.trayHost) {
        trayHost_.emplace(home_.logDir(), env_, *inspector_);
    }
}

// Teardown runs in the reverse of start order: the helpers, then the inspector, then the server.
Desktop::~Desktop() {
    trayHost_.reset();
    windowManager_.reset();
    inspector_.reset();  // before the server goes: Xlib exits on a lost connection
    server_.reset();
}

QString Desktop::screenshot(const QString& name) {
    const QString path = home_.logDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    rig::screenshot(env_, path);
    return path;
}

// The old copy is removed first because QFile::copy does not overwrite an existing file. A null
// area means a plain copy. Otherwise ImageMagick's convert crops the image; for example, QRect(10,
// 20, 300, 200) gives "300x200+10+20", and +repage drops the leftover canvas offset.
bool keepScreenshot(const QString& shot, const QString& name, const QRect& area) {
    const QString folder = QStringLiteral(QUENDA_SCREENSHOT_DIR);
    const QString kept = folder + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    QFile::remove(kept);
    if (area.isNull()) {
        return QFile::copy(shot, kept);
    }
    const QString geometry = QStringLiteral("%1x%2+%3+%4")
                                 .arg(area.width())
                                 .arg(area.height())
                                 .arg(area.x())
                                 .arg(area.y());
    return runCommand({QStringLiteral("/usr/bin/convert"), shot, QStringLiteral("-crop"), geometry,
                       QStringLiteral("+repage"), kept},
                      Environment::inherited())
        .ok();
}

const QString Quenda::kTitle = QStringLiteral("Quenda");

// QUENDA_TEST_BINARY runs the tests against another build, an installed copy say.
QString Quenda::binary() {
    // When the variable is unset or empty, the built binary is used.
    const QString chosen = qEnvironmentVariable("QUENDA_TEST_BINARY");
    return chosen.isEmpty() ? QStringLiteral(QUENDA_BINARY) : chosen;
}

Quenda::Quenda(TestHome& home, const Environment& env, const QStringList& arguments) {
    // A QUENDA.ini beside the program makes it portable: it would then ignore the
    // test's configuration folder.
    const QString beside = QFileInfo(binary()).absolutePath() + QStringLiteral("/QUENDA.ini");
    if (QFileInfo::exists(beside)) {
        throw std::runtime_error("remove " + beside.toStdString() +
                                 ": it makes the program under test portable");
    }
    ChildProcess::Options options;
    options.argv = QStringList{binary()} + arguments;
    options.env = env;
    options.logBase = home.nextLogBase(QStringLiteral("quenda"));
    options.hardLimit = seconds(180);
    process_ = ChildProcess(options);
}

// Only a program that was still running here is held to the SIGTERM rule, so a program already
// ended by quit() is not judged on its status. waitForExit(0) collects the status without waiting.
// An empty optional also differs from 0, so a program that did not end counts as a failure and is
// reported as -1.
Quenda::~Quenda() {
    const bool ending = process_.running();
    if (ending) {
        process_.stop(kEndLimit);
    }
    const std::optional<int> status = process_.waitForExit(milliseconds(0));
    if (ending && status != 0) {
        ADD_FAILURE() << "the program did not end normally on SIGTERM: status "
                      << status.value_or(-1);
    }
    const QByteArray errors = process_.standardError();
    // At most one failure is added, even if several markers appear, and the report is cut to its
    // first 60000 bytes.
    for (const char* report :
         {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"}) {
        if (errors.contains(report)) {
            ADD_FAILURE() << "the program's standard error holds a sanitizer's report:\n"
                          << errors.left(60000).toStdString();
            break;
        }
    }
}

// Polls every 50 ms. A window counts only if its instance is also "quenda", which sets it apart
// from other windows with the same title. The wait ends early when the process stops, so a crash
// does not use up the whole limit.
std::optional<XWindowInfo> Quenda::waitForMainWindow(XInspector& x, milliseconds limit) {
    std::optional<XWindowInfo> found;
    waitUntil(
        [&] {
            for (const XWindowInfo& w : x.topLevelsTitled(kTitle, true)) {
                if (w.instance == QLatin1String("quenda")) {
                    found = w;
                    return true;
                }
            }
            return !process_.running();
        },
        limit, milliseconds(50));
    // The window is remembered so that quit() can find it by id.
    if (found) {
        mainWindow_ = found;
    }
    return found;
}

// Returns false without sending any keys unless waitForMainWindow has found the window. The return
// value is true only if the exit was seen within `limit`.
bool Quenda::quit(const Environment& env, milliseconds limit) {
    // The window's title may be the position readout by now: it goes by its id.
    if (!mainWindow_) {
        return false;
    }
    pressKeys(env, mainWindow_->id, QStringLiteral("ctrl+q"));
    return process_.waitForExit(limit).has_value();
}

// Each title becomes a "--title <title>" pair, and `options` follow. The witness writes to
// <base>.log, and the constructor blocks until the line "ready" appears there.
Witness::Witness(TestHome& home, const Environment& env, const QStringList& titles,
                 const QStringList& options) {
    const QString logBase = home.nextLogBase(QStringLiteral("witness"));
    logPath_ = logBase + QStringLiteral(".log");
    ChildProcess::Options child;
    child.argv = {QStringLiteral(QUENDA_WITNESS), QStringLiteral("--log"), logPath_};
    for (const QString& title : titles) {
        child.argv << QStringLiteral("--title") << title;
    }
    child.argv << options;
    child.env = env;
    child.logBase = logBase;
    process_ = ChildProcess(child);
    if (!waitFor(QStringLiteral("ready"), milliseconds(30000))) {
        throw std::runtime_error("the witness did not map its windows");
    }
}

// Rereads the whole log on every call and drops empty lines.
QStringList Witness::lines() const {
    return QString::fromUtf8(readFile(logPath_)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Polls every 10 ms for an exact, whole-line match.
bool Witness::waitFor(const QString& line, milliseconds limit) const {
    return waitUntil([&] { return lines().contains(line); }, limit, milliseconds(10));
}

}  // namespace rig
