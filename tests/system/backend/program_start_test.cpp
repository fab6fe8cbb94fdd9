// Starting programs and documents from a command line, with real processes.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <thread>

#include "platform/linux/command_start.h"
#include "platform/linux/linux_platform.h"
#include "support/rig/desktop.h"

using rig::waitUntil;
using namespace std::chrono_literals;

namespace {

// Whether every child process of ours has been waited for (a zombie is still listed).
bool allChildrenReaped() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty()) {
            return false;
        }
    }
    return true;
}

class ProgramStart : public ::testing::Test {
  protected:
    // The backend waits for a started program from the event loop, which then drops
    // its watch of it: the loop runs until every program started has ended and been
    // waited for, so no watch outlives the test.
    void TearDown() override {
        EXPECT_TRUE(waitUntil(
            [] {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return allChildrenReaped();
            },
            10s));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString path(const QString& name) const { return home_.work(name); }
    static bool appears(const QString& file) {
        return waitUntil([&] { return QFile::exists(file); }, 5s);
    }
    // An executable script standing in for the desktop's opener: it writes the
    // argument it got into `record`.
    void installFakeOpener(const QString& record) {
        QDir().mkpath(path(QStringLiteral("bin")));
        QFile f(path(QStringLiteral("bin/xdg-open")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(record).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        path_.set(path(QStringLiteral("bin")).toLocal8Bit() + ':' + path_.saved());
    }

    // An executable file holding `text`.
    static void writeExecutable(const QString& file, const QByteArray& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }

    rig::TestHome home_;
    rig::ScopedVariable path_{"PATH"};
    LinuxPlatform platform_;
};

QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(ProgramStart, StartsProgramsWithTheirArgumentsAndNoShell) {
    // By path and by name on PATH.
    EXPECT_TRUE(platform_.startCommand(QStringLiteral("/usr/bin/touch ") + path("a")));
    EXPECT_TRUE(appears(path("a")));
    EXPECT_TRUE(platform_.startCommand(QStringLiteral("touch ") + path("b")));
    EXPECT_TRUE(appears(path("b")));

    // Quotes group words; a program path with blanks works quoted and unquoted.
    QDir().mkpath(path("my tools"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/bin/touch"), path("my tools/make file")));
    EXPECT_TRUE(platform_.startCommand(
        QStringLiteral("\"%1\" \"%2\" %3")
            .arg(path("my tools/make file"), path("with blank"), path("c"))));
    EXPECT_TRUE(appears(path("with blank")));
    EXPECT_TRUE(appears(path("c")));

    // Nothing is interpreted: the words reach the program as they are.
    EXPECT_TRUE(platform_.startCommand(QStringLiteral("/usr/bin/touch ") + path("$(id)")));
    EXPECT_TRUE(appears(path("$(id)")));
    EXPECT_FALSE(QFile::exists(path("uid=0(root)")));

    // A script without "#!" runs with /bin/sh, alone and with its arguments.
    writeExecutable(path("plain.sh"),
                    QStringLiteral("echo \"$0 $1\" > '%1'\n").arg(path("plain-ran")).toUtf8());
    EXPECT_TRUE(platform_.startCommand(path("plain.sh")));
    EXPECT_TRUE(waitUntil(
        [&] { return contents(path("plain-ran")) == (path("plain.sh") + " \n").toUtf8(); }, 5s))
        << contents(path("plain-ran")).toStdString();
    EXPECT_TRUE(platform_.startCommand(path("plain.sh") + QStringLiteral(" 'one arg'")));
    EXPECT_TRUE(waitUntil(
        [&] { return contents(path("plain-ran")) == (path("plain.sh") + " one arg\n").toUtf8(); },
        5s))
        << contents(path("plain-ran")).toStdString();

    // A bare name is a program on PATH, even where the current folder holds one; a
    // relative path is one from the current folder, with its arguments too.
    writeExecutable(path("touch"),
                    QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(path("shadowed")).toUtf8());
    QDir().mkpath(path("tools"));
    writeExecutable(path("tools/mark"), "#!/bin/sh\n: > \"$1\"\n");
    const QString folder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home_.workDir()));
    const bool started = platform_.startCommand(QStringLiteral("touch"));
    const bool relative = platform_.startCommand(QStringLiteral("tools/mark relative-ran"));
    QDir::setCurrent(folder);
    EXPECT_TRUE(started) << "/usr/bin/touch, which fails without arguments";
    EXPECT_TRUE(relative) << platform_.startFailure().toStdString();
    EXPECT_TRUE(appears(path("relative-ran")));
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(QFile::exists(path("shadowed")));
}

TEST(CommandWords, SplitAsTheShellSplitsWithoutExpanding) {
    struct Row {
        const char* line;
        QStringList words;
    };
    const QList<Row> rows = {
        {R"(rec.sh "two words" 'single q')", {"rec.sh", "two words", "single q"}},
        {R"(  spaced   out	tab  )", {"spaced", "out", "tab"}},
        {R"(a\ b c\"d "e\"f" 'g\h')", {"a b", "c\"d", "e\"f", "g\\h"}},
        {R"('it'"s to"gether 'x'"y"z)", {"its together", "xyz"}},
        {R"(say "$HOME" $(id) `id` * ~ ; a|b)",
         {"say", "$HOME", "$(id)", "`id`", "*", "~", ";", "a|b"}},
        {R"(play "" x #comment)", {"play", "", "x"}},
        {"пуск \"мой файл\"", {"пуск", "мой файл"}},
    };
    for (const Row& row : rows) {
        const CommandWords split = splitCommandLine(QString::fromUtf8(row.line));
        EXPECT_EQ(split.words, row.words) << row.line;
        EXPECT_TRUE(split.failure.isEmpty()) << row.line;
    }
    // Quotes left open, nothing at all, and a NUL (which would cut the line short).
    const QString withNul = QStringLiteral("gedit notes") + QChar(0) + QStringLiteral(" other");
    for (const QString& unsplittable :
         {QStringLiteral(R"(gedit "notes)"), QStringLiteral("gedit 'notes"),
          QStringLiteral(R"(gedit "a\" b)"), QString(), withNul}) {
        const CommandWords split = splitCommandLine(unsplittable);
        EXPECT_TRUE(split.words.isEmpty()) << unsplittable.toStdString();
        EXPECT_FALSE(split.failure.isEmpty()) << unsplittable.toStdString();
    }
}

// The started program lives on by itself: its own session, our environment and
// folder, /dev/null for its standard streams and none of our other descriptors;
// when it ends it is waited for and leaves no zombie, whether the start came from
// a thread with an event loop (which watches it) or from one without.
TEST_F(ProgramStart, StartsTheProgramDetachedAndWaitsForItsEnd) {
    // Our own standard input is a file here, so a child that inherited it would show.
    const int ourInput = dup(STDIN_FILENO);
    ASSERT_GE(ourInput, 0);
    QFile input(path("our-input"));
    ASSERT_TRUE(input.open(QIODevice::ReadWrite));
    ASSERT_EQ(dup2(input.handle(), STDIN_FILENO), STDIN_FILENO);
    const auto restoreInput = qScopeGuard([ourInput] {
        dup2(ourInput, STDIN_FILENO);
        close(ourInput);
    });
    for (const bool fromEventLoop : {true, false}) {
        SCOPED_TRACE(fromEventLoop ? "from the event loop's thread" : "from a plain thread");
        qputenv("QUENDA_START_MARK", "inherited");
        const QString pidFile = path(fromEventLoop ? "pid-loop" : "pid-thread");
        const QString line =
            QStringLiteral(
                "/bin/sh -c 'echo $$ > \"%1.part\" && mv \"%1.part\" \"%1\" && exec sleep 30'")
                .arg(pidFile);
        bool started = false;
        if (fromEventLoop) {
            started = platform_.startCommand(line);
        } else {
            std::thread([&] { started = platform_.startCommand(line); }).join();
        }
        qunsetenv("QUENDA_START_MARK");
        ASSERT_TRUE(started);
        ASSERT_TRUE(appears(pidFile));
        const pid_t pid = contents(pidFile).trimmed().toInt();
        ASSERT_GT(pid, 0);
        const QString proc = QStringLiteral("/proc/%1").arg(pid);
        ASSERT_TRUE(waitUntil([&] { return contents(proc + "/comm") == "sleep\n"; }, 3s));

        EXPECT_EQ(getsid(pid), pid);
        EXPECT_NE(getsid(pid), getsid(0));
        const QDir fds(proc + "/fd");
        EXPECT_EQ(fds.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString(),
                  "0 1 2");
        for (const char* fd : {"0", "1", "2"}) {
            EXPECT_EQ(QFileInfo(fds.filePath(fd)).symLinkTarget().toStdString(), "/dev/null") << fd;
        }
        EXPECT_TRUE(
            contents(proc + "/environ").split('\0').contains("QUENDA_START_MARK=inherited"));
        EXPECT_EQ(QFileInfo(proc + "/cwd").symLinkTarget(), QDir::currentPath());

        ASSERT_EQ(kill(pid, SIGTERM), 0);
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (QFileInfo::exists(proc) && std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_FALSE(QFileInfo::exists(proc))
            << "state: " << contents(proc + "/stat").toStdString();
    }
}

TEST_F(ProgramStart, RefusesLinesThatNameNothingAndSaysWhy) {
    installFakeOpener(path("opened"));
    QFile(path("notes.txt")).open(QIODevice::WriteOnly);
    const QStringList refused = {
        QString(),
        QStringLiteral("   "),
        QStringLiteral("/nonexistent/program arg"),
        QStringLiteral("quenda-no-such-program"),
        home_.workDir(),                                  // a folder is no document
        path("notes.txt") + QStringLiteral(" and more"),  // a document is the whole line
        QStringLiteral("/usr/bin/touch \"") + path("never"),
    };
    for (const QString& line : refused) {
        EXPECT_FALSE(platform_.startCommand(line)) << line.toStdString();
        EXPECT_FALSE(platform_.startFailure().isEmpty()) << line.toStdString();
    }
    EXPECT_TRUE(platform_.startFailure().contains(QLatin1String("quote")))
        << platform_.startFailure().toStdString();
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(QFile::exists(path("opened")));
    EXPECT_FALSE(QFile::exists(path("never")));
}

TEST_F(ProgramStart, HandsDocumentsToTheDesktopOpener) {
    installFakeOpener(path("opened"));
    // Blanks and a lone quote: the whole line is the file, no words are split.
    const QString doc = path("Bob's notes and plans.txt");
    QFile(doc).open(QIODevice::WriteOnly);

    EXPECT_TRUE(platform_.startCommand(doc));
    ASSERT_TRUE(appears(path("opened")));
    EXPECT_TRUE(waitUntil([&] { return contents(path("opened")) == doc.toUtf8(); }, 3s));
    QFile::remove(path("opened"));

    // A binary document with the executable bit (as on shared drives) cannot be
    // run and is opened instead.
    const QString marked = path("marked.pdf");
    writeExecutable(marked, QByteArray("%PDF-1.4\n%\0\x01\x02 no program\n", 24));
    EXPECT_TRUE(platform_.startCommand(marked));
    EXPECT_TRUE(waitUntil([&] { return contents(path("opened")) == marked.toUtf8(); }, 3s));

    // An opener that fails once started is heard of when it ends, with the line.
    QStringList heard;
    platform_.setLateStartFailureListener(
        [&heard](const QString& line, const QString& why) { heard << line + " | " + why; });
    writeExecutable(path("bin/xdg-open"), "#!/bin/sh\nexit 4\n");
    EXPECT_TRUE(platform_.startCommand(doc));
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (heard.isEmpty() && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_EQ(heard.size(), 1);
    EXPECT_TRUE(heard.first().startsWith(doc + " | ")) << heard.first().toStdString();
    EXPECT_TRUE(heard.first().contains("exit status 4")) << heard.first().toStdString();
    platform_.setLateStartFailureListener({});

    // Without an opener on PATH nothing starts, and the caller hears so.
    path_.set(path("nothing-here").toLocal8Bit());
    EXPECT_FALSE(platform_.startCommand(doc));
}
