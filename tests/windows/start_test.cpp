// Programs started through CreateProcessW and documents through the shell, seen by
// the files they write.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "recorders.h"
#include "support/print_qt.h"
#include "witness_process.h"

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

struct StartTest : ::testing::Test {
    QTemporaryDir folder;
    WindowsPlatform platform{recordedParts()};

    QString path(const QString& name) const { return folder.filePath(name); }
    bool appears(const QString& name) const {
        return waitUntil([&] { return QFileInfo(path(name)).size() > 0; }, 10000);
    }
    // A copy of the witness in a folder whose name has a blank.
    QString witnessWithBlank() const {
        QDir(folder.path()).mkdir(QStringLiteral("with blank"));
        const QString copy = path(QStringLiteral("with blank/witness.exe"));
        QFile::copy(WitnessProcess::program(), copy);
        return copy;
    }
    void writeFile(const QString& name, const QByteArray& text) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

// The line goes to CreateProcessW as it is: quotes, a console program's own
// redirection, and an unquoted path with a blank as Windows reads one.
TEST_F(StartTest, StartsProgramLinesAsWindowsReadsThem) {
    const QString blank = witnessWithBlank();
    const struct {
        QString line;
        QString writes;
    } cases[] = {
        {QStringLiteral("cmd /c echo x> \"%1\"").arg(native(path("cmd.txt"))), "cmd.txt"},
        {QStringLiteral("\"%1\" --touch \"%2\"")
             .arg(native(WitnessProcess::program()), native(path("quoted.txt"))),
         "quoted.txt"},
        {QStringLiteral("%1 --touch %2").arg(native(blank), native(path("unquoted.txt"))),
         "unquoted.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(platform.startCommand(c.line)) << c.line << ": " << platform.startFailure();
        EXPECT_TRUE(appears(c.writes)) << c.line;
    }
}

// A file that is no program opens with the shell's default action: a batch file runs
// through its interpreter, whether its path is quoted or not.
TEST_F(StartTest, OpensOtherFilesThroughTheShell) {
    writeFile("write it.cmd", QStringLiteral("@echo off\r\necho shell> \"%1\"\r\n")
                                  .arg(native(path("shell.txt")))
                                  .toLocal8Bit());
    EXPECT_TRUE(platform.startCommand(native(path("write it.cmd")))) << platform.startFailure();
    EXPECT_TRUE(appears("shell.txt"));
    QFile::remove(path("shell.txt"));
    EXPECT_TRUE(
        platform.startCommand(QLatin1Char('"') + native(path("write it.cmd")) + QLatin1Char('"')))
        << platform.startFailure();
    EXPECT_TRUE(appears("shell.txt"));
}

// A document opens in the program the system has for it (settings files: Notepad), whose
// window names the file.
TEST_F(StartTest, OpensADocumentInItsProgram) {
    writeFile("quenda note.ini", "a note\r\n");
    ASSERT_TRUE(platform.startCommand(native(path("quenda note.ini")))) << platform.startFailure();
    QString caption;
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const QString& c : platform.windowCaptions()) {
                if (c.contains(QLatin1String("quenda note"))) {
                    caption = c;
                }
            }
            return !caption.isEmpty();
        },
        10000))
        << platform.windowCaptions();
    const Platform::WindowId editor = platform.findWindow(caption);
    platform.closeWindow(editor);
    EXPECT_TRUE(waitUntil([&] { return platform.findWindow(caption) == 0; }));
}

// Nothing started: the system's reason, in its words and with its code.
TEST_F(StartTest, SaysWhyNothingStarted) {
    EXPECT_FALSE(platform.startCommand(QStringLiteral("no-such-program-of-quenda.exe /x")));
    EXPECT_TRUE(platform.startFailure().endsWith(QLatin1String("(error 2)")))
        << platform.startFailure();
    EXPECT_GT(platform.startFailure().size(), QStringLiteral("(error 2)").size());
    EXPECT_FALSE(platform.startCommand(QStringLiteral("  ")));
    EXPECT_FALSE(platform.startFailure().isEmpty());
    EXPECT_TRUE(platform.startCommand(QStringLiteral("cmd /c exit")));
    EXPECT_TRUE(platform.startFailure().isEmpty());
}

}  // namespace
