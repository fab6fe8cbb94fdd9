// The receiver's life through the real program in the tray: its line hangs up, the
// program says so once, and it finds the device again under the same name and goes
// on running commands without a restart.
#include <gtest/gtest.h>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>

#include "session.h"
#include "support/rig/ir_receivers.h"
#include "support/rig/user.h"
#include "support/rig/x11.h"

using namespace std::chrono_literals;
using e2e::plugIn;
using e2e::Session;

TEST(Receiver, AHangUpIsToldOnceInTheTrayAndTheDeviceIsFoundAgain) {
    Session s({.trayHost = true});
    files::Settings settings;
    settings.loadMinimized = "yes";
    const QString remote = s.writeCommandFile(
        "remote.pci", "Remote", {e2e::openCommand("Stamp", " 41 42", s.stamp("pressed"))});
    const QString link = s.home().work(QStringLiteral("receiver"));
    auto receiver = plugIn(link);
    s.writeSettings(settings, remote, {"Com Device: " + link.toUtf8(), "Show command: no"});
    ASSERT_TRUE(s.start());
    ASSERT_TRUE(receiver->send("AB"));
    ASSERT_TRUE(s.waitForStamps(1, 5s)) << s.programErrors();

    // Unplugged: the line hangs up and the device's name goes with it.
    receiver.reset();
    QFile::remove(link);
    const auto told = [&] {
        return int(
            QString::fromStdString(s.programErrors()).count(QStringLiteral("stopped answering")));
    };
    ASSERT_TRUE(rig::waitUntil([&] { return told() > 0; }, 5s));
    EXPECT_NE(s.programErrors().find(link.toStdString()), std::string::npos);
    // Told once, not at every retry.
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(told(), 1) << s.programErrors();

    receiver = plugIn(link);  // plugged in again
    ASSERT_TRUE(
        rig::waitUntil([&] { return s.programErrors().find("is back") != std::string::npos; }, 5s));
    ASSERT_TRUE(receiver->send("AB"));
    EXPECT_TRUE(s.waitForStamps(2, 5s)) << s.programErrors();
}

// Started before its receiver is plugged in (at login, say): the missing port is told
// once, and the receiver is found and runs commands as soon as it comes.
TEST(Receiver, AReceiverMissingAtTheStartIsFoundWhenItIsPluggedIn) {
    Session s({.trayHost = true});
    files::Settings settings;
    settings.loadMinimized = "yes";
    const QString remote = s.writeCommandFile(
        "remote.pci", "Remote", {e2e::openCommand("Stamp", " 41 42", s.stamp("pressed"))});
    const QString link = s.home().work(QStringLiteral("receiver"));
    s.writeSettings(settings, remote, {"Com Device: " + link.toUtf8(), "Show command: no"});
    ASSERT_TRUE(s.start());
    const auto told = [&](const char* words) {
        return int(QString::fromStdString(s.programErrors()).count(QLatin1String(words)));
    };
    ASSERT_TRUE(rig::waitUntil([&] { return told("every 2 seconds until it is there") > 0; }, 5s))
        << s.programErrors();
    std::this_thread::sleep_for(2500ms);  // a retry or more, without a word
    EXPECT_EQ(told("did not open"), 1) << s.programErrors();
    EXPECT_EQ(told("stopped answering"), 0) << s.programErrors();

    auto receiver = plugIn(link);
    ASSERT_TRUE(
        rig::waitUntil([&] { return s.programErrors().find("is back") != std::string::npos; }, 5s))
        << s.programErrors();
    ASSERT_TRUE(receiver->send("AB"));
    EXPECT_TRUE(s.waitForStamps(1, 5s)) << s.programErrors();

    // Started again, the program shows its window, whose status bar says where it
    // listens, and that the receiver is missing once its line hangs up.
    rig::Quenda(s.home(), s.env()).process().waitForExit(5s);
    std::vector<rig::XWindowInfo> windows;
    ASSERT_TRUE(rig::waitUntil(
        [&] { return !(windows = s.x().topLevelsTitled(rig::Quenda::kTitle, true)).empty(); }, 5s));
    // The largest: the start's message about the missing port carries the title too.
    const QRect w =
        std::max_element(windows.begin(), windows.end(), [](const auto& a, const auto& b) {
            return a.rect.width() * a.rect.height() < b.rect.width() * b.rect.height();
        })->rect;
    const QRect statusBar(w.x(), w.bottom() - 19, w.width(), 20);
    QString read;
    const auto statusSays = [&](const char* words) {
        return rig::waitUntil(
            [&] { return (read = s.readScreen(statusBar)).contains(QLatin1String(words)); }, 8s);
    };
    EXPECT_TRUE(statusSays("listening on")) << read.toStdString();

    EXPECT_TRUE(read.contains(QLatin1String("receiver"))) << read.toStdString();
    receiver.reset();
    QFile::remove(link);
    EXPECT_TRUE(statusSays("missing")) << read.toStdString();
}

// A receiver that floods the port (noise faster than any serial receiver sends, as a
// noisy adapter or a wrong device does): the receiver test window, opened from the
// tray, says once how many bytes were dropped, and the press after the flood runs
// its command.
TEST(Receiver, AFloodIsToldOnceAndThePressAfterItRuns) {
    Session s({.trayHost = true});
    files::Settings settings;
    settings.loadMinimized = "yes";
    const QString remote = s.writeCommandFile(
        "remote.pci", "Remote", {e2e::openCommand("Stamp", " 41 42 43", s.stamp("pressed"))});
    s.writeSettings(settings, remote, {"Show command: no"});
    ASSERT_TRUE(s.start());
    ASSERT_TRUE(s.openTrayMenu()) << s.programErrors();
    rig::User user(s.env(), s.home().workDir());
    user.keys({"Down", "Down", "Down", "Return"});  // the third item: the receiver test
    std::vector<rig::XWindowInfo> windows;
    ASSERT_TRUE(rig::waitUntil(
        [&] { return !(windows = s.x().topLevelsTitled("Receiver test", true)).empty(); }, 5s));

    // Two seconds of 240 kB/s, in the pieces a USB adapter hands over.
    QByteArray noise(2400, Qt::Uninitialized);
    const e2e::Clock::time_point began = e2e::Clock::now();
    for (int piece = 0; piece < 200; ++piece) {
        for (char& byte : noise) {
            byte = char(std::rand());
        }
        s.press(noise);
        std::this_thread::sleep_until(began + (piece + 1) * 10ms);
    }
    std::this_thread::sleep_for(300ms);
    s.press("ABC");
    ASSERT_TRUE(s.waitForStamps(1, 5s)) << s.programErrors();

    // The window's last lines: the codes the flood left, the line that tells it, the
    // press's code.
    rig::settle();
    const QRect box = windows.front().rect.adjusted(9, 10, -18, -70);
    const QString shot = s.screenshot(QStringLiteral("flood"));
    const QString read =
        rig::readText(s.env(), shot, box, s.home().work(QStringLiteral("flood-ocr.png")), 3);
    EXPECT_EQ(read.count(QLatin1String("bytes dropped")), 1) << read.toStdString();
}

namespace {

int told(Session& s, const char* words) {
    return int(QString::fromStdString(s.programErrors()).count(QLatin1String(words)));
}

}  // namespace

// lircd as the receiver, named by its socket alone (the kind is found out) or with the
// "lirc:" prefix: a press lircd sends runs the command that learned " remote:button";
// lircd stopped is told once, and started again it is found again.
TEST(Receiver, ALircdPressRunsItsCommandAndALircdRestartIsSurvived) {
    for (const bool prefixed : {false, true}) {
        SCOPED_TRACE(prefixed ? "lirc: prefix" : "socket path alone");
        Session s({.trayHost = true});
        rig::Lircd lircd(s.home(), rig::kTvRemote);
        files::Settings settings;
        settings.loadMinimized = "yes";
        const QString remote =
            s.writeCommandFile("remote.pci", "Remote",
                               {e2e::openCommand("Ok", " tv:KEY_OK", s.stamp("ok")),
                                e2e::openCommand("Up", " tv:KEY_UP", s.stamp("up"))});
        const QString device = (prefixed ? QStringLiteral("lirc:") : QString()) + lircd.socket();
        s.writeSettings(settings, remote, {"Com Device: " + device.toUtf8(), "Show command: no"});
        ASSERT_TRUE(s.start());
        // The program is connected once lircd has a client besides irsend: a press
        // sent before would reach nobody.
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(lircd.simulate("00000000000010ef", 0, "KEY_OK", "tv"));
        ASSERT_TRUE(s.waitForStamps(1, 5s)) << s.programErrors();
        ASSERT_TRUE(lircd.simulate("00000000000020df", 0, "KEY_UP", "tv"));
        ASSERT_TRUE(s.waitForStamps(2, 5s)) << s.programErrors();
        EXPECT_EQ(s.stampWords(), (QStringList{"ok", "up"}));

        lircd.stop();
        ASSERT_TRUE(rig::waitUntil([&] { return told(s, "stopped answering") > 0; }, 5s))
            << s.programErrors();
        EXPECT_NE(s.programErrors().find(lircd.socket().toStdString()), std::string::npos);
        lircd.start();
        ASSERT_TRUE(rig::waitUntil([&] { return told(s, "is back") > 0; }, 5s))
            << s.programErrors();
        EXPECT_EQ(told(s, "stopped answering"), 1) << s.programErrors();
        ASSERT_TRUE(lircd.simulate("00000000000010ef", 0, "KEY_OK", "tv"));
        EXPECT_TRUE(s.waitForStamps(3, 5s)) << s.programErrors();
    }
}

// A kernel input device's records, here through a named pipe named with "evdev:"
// (this machine has no infrared receiver and no uinput): a frame's scancode runs the
// command that learned " S<scancode>". The pipe's writer going away is a loss, told
// once; the pipe is opened again and read as before.
TEST(Receiver, AnInputEventPressRunsItsCommand) {
    Session s({.trayHost = true});
    rig::InputEventPipe pipe(s.home().work(QStringLiteral("event-ir")));
    files::Settings settings;
    settings.loadMinimized = "yes";
    const QString remote = s.writeCommandFile("remote.pci", "Remote",
                                              {e2e::openCommand("Ok", " S10EF", s.stamp("ok")),
                                               e2e::openCommand("Up", " S20DF", s.stamp("up"))});
    s.writeSettings(settings, remote,
                    {"Com Device: evdev:" + pipe.path().toUtf8(), "Show command: no"});
    ASSERT_TRUE(s.start());
    ASSERT_TRUE(pipe.frame(0x10ef, 1, 1000));
    ASSERT_TRUE(s.waitForStamps(1, 5s)) << s.programErrors();
    ASSERT_TRUE(pipe.frame(0x20df, -1, 3000));
    ASSERT_TRUE(s.waitForStamps(2, 5s)) << s.programErrors();
    EXPECT_EQ(s.stampWords(), (QStringList{"ok", "up"}));

    pipe.closeWriter();
    ASSERT_TRUE(rig::waitUntil([&] { return told(s, "stopped answering") > 0; }, 5s))
        << s.programErrors();
    ASSERT_TRUE(pipe.openWriter());
    ASSERT_TRUE(rig::waitUntil([&] { return told(s, "is back") > 0; }, 5s)) << s.programErrors();
    EXPECT_EQ(told(s, "stopped answering"), 1) << s.programErrors();
    ASSERT_TRUE(pipe.frame(0x10ef, 1, 9000));
    EXPECT_TRUE(s.waitForStamps(3, 5s)) << s.programErrors();
}
