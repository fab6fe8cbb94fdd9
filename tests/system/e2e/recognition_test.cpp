// From the receiver's bytes to the commands they run: the filters and the start
// symbol make the code, every command with that code runs in slot order, a
// combination spaces its elements, a command-file switch ends the matching, and an
// editor window on the screen holds back everything but pauses and switches.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <thread>

#include "session.h"

using namespace std::chrono_literals;
using e2e::Session;

namespace {

QByteArray touch(Session& s, const char* name) {
    return "/usr/bin/touch " + s.home().work(QLatin1String(name)).toUtf8();
}

bool exists(Session& s, const char* name) {
    return QFileInfo::exists(s.home().work(QLatin1String(name)));
}

}  // namespace

// Two packets in one burst, with a control byte, a byte the user deletes and one he
// replaces: only the command learned under the same filters and cut runs.
TEST(Recognition, AFilteredBurstRunsTheCommandOfItsFilteredCodeOnly) {
    Session s;
    files::Settings settings;
    settings.loadMinimized = "yes";
    settings.startSymbol = "41";
    settings.delete1 = "FF";
    settings.changeFrom1 = "A0";
    settings.changeTo1 = "41";
    const QString remote = s.writeCommandFile(
        "remote.pci", "Filtered remote",
        {e2e::openCommand("Unfiltered", " 30 A0 42 FF 43 A0 42 43", touch(s, "unfiltered")),
         e2e::openCommand("Uncut", " 30 41 42 43 41 42 43", touch(s, "uncut")),
         e2e::openCommand("Play", "41 42 43", touch(s, "played"))});
    s.writeSettings(settings, remote);
    ASSERT_TRUE(s.start());

    s.press(QByteArray("\x30\x0D\xA0\x42\xFF\x43\xA0\x42\x43", 9));
    ASSERT_TRUE(rig::waitUntil([&] { return exists(s, "played"); }, 5s)) << s.programErrors();
    // The other two come first in slot order: had they matched, they would have run.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(exists(s, "unfiltered"));
    EXPECT_FALSE(exists(s, "uncut"));
}

TEST(Recognition, EveryCommandOfACodeRunsInSlotOrderAndCombinationsSpaceTheirElements) {
    Session s;
    files::Settings settings;
    settings.loadMinimized = "yes";
    const QString remote =
        s.writeCommandFile("remote.pci", "Hall remote",
                           {e2e::openCommand("First", " 51", s.stamp("first")),
                            e2e::openCommand("Lamp", "", s.stamp("lamp")),
                            e2e::openCommand("Broken", " 51", "quenda-no-such-program 'x y'"),
                            e2e::openCommand("Second", " 51", s.stamp("second")),
                            e2e::combinationCommand("Chain", " 52", "1.Lamp 2.Fan 3.Lamp"),
                            e2e::openCommand("Fan", "", s.stamp("fan"))});
    s.writeSettings(settings, remote);
    ASSERT_TRUE(s.start());

    s.press("Q");
    ASSERT_TRUE(s.waitForStamps(2, 5s)) << s.programErrors();
    // A start that failed is told, naming the command line, and the others still run.
    EXPECT_NE(s.programErrors().find("Cannot start: quenda-no-such-program 'x y'"),
              std::string::npos)
        << s.programErrors();
    s.press("R");
    ASSERT_TRUE(s.waitForStamps(5, 5s)) << s.stampWords().join(' ').toStdString();
    std::this_thread::sleep_for(300ms);
    const std::vector<e2e::Stamp> stamps = s.stamps();
    ASSERT_EQ(s.stampWords().join(' ').toStdString(), "first second lamp fan lamp");
    EXPECT_LT(stamps[0].seconds, stamps[1].seconds);
    // Each element waits 100 ms before it runs. The stamps are taken by the started
    // programs, whose own starts differ by some milliseconds on a busy machine; an
    // element that did not wait would come within a few.
    for (std::size_t i = 3; i < 5; ++i) {
        const double gap = stamps[i].seconds - stamps[i - 1].seconds;
        EXPECT_GE(gap, 0.060) << "element " << i - 1;
        EXPECT_LT(gap, 1.0) << "element " << i - 1;
    }
}

// The switch's own hint shows before the new file loads; the old file's second
// command with that code must not run, nor the new file's command of that code in
// the slot the matching had reached.
TEST(Recognition, ACommandFileSwitchEndsTheMatchingAndTheNewFileAnswers) {
    Session s;
    files::Settings settings;
    settings.loadMinimized = "yes";
    const QString second = s.writeCommandFile("second.pci", "Second remote",
                                              {e2e::openCommand("Fresh", " 54", s.stamp("fresh")),
                                               e2e::openCommand("Echo", " 53", s.stamp("echo"))});
    const QString first = s.writeCommandFile("first.pci", "First remote",
                                             {e2e::openCommand("Switch", " 53", second.toUtf8()),
                                              e2e::openCommand("Stale", " 53", s.stamp("stale"))});
    s.writeSettings(settings, first);
    ASSERT_TRUE(s.start());

    s.press("S");
    ASSERT_TRUE(s.waitForHint(5s)) << s.programErrors();
    s.press("T");
    ASSERT_TRUE(s.waitForStamp("fresh", 5s)) << s.programErrors();
    s.press("S");
    ASSERT_TRUE(s.waitForStamp("echo", 5s));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(s.stampWords().join(' ').toStdString(), "fresh echo");
}

// With the editor window shown a program is not started, but a pause still holds
// the pass (its hint comes that much later) and a switch still loads the other
// file, whose codes are then recognised.
TEST(Recognition, WithTheWindowShownOnlyPausesAndSwitchesAct) {
    Session s(rig::DesktopOptions{});
    files::Settings settings;
    settings.loadMinimized = "no";
    const QString other = s.writeCommandFile("other.pci", "Other remote",
                                             {e2e::openCommand("Ahoy", " 64", touch(s, "ahoy"))});
    const QString desk = s.writeCommandFile(
        "desk.pci", "Desk remote",
        {e2e::openCommand("Start", " 61", touch(s, "started")),
         e2e::pauseCommand("Wait", " 62", 1000), e2e::openCommand("Go", " 63", other.toUtf8())});
    s.writeSettings(settings, desk, {"Show time command: 1"});
    ASSERT_TRUE(s.start());

    const auto hintAfter = [&](const QByteArray& burst) -> double {
        EXPECT_TRUE(s.waitForHintGone(5s));
        const auto pressed = s.press(burst);
        const auto shown = s.waitForHint(5s);
        return shown ? e2e::msBetween(pressed, *shown) : -1;
    };
    const double start = hintAfter("a");
    ASSERT_GE(start, 0) << s.programErrors();
    const double wait = hintAfter("b");
    EXPECT_GE(wait, 1000);
    EXPECT_LT(start, 1000);
    // Not known before the switch: no hint.
    ASSERT_TRUE(s.waitForHintGone(5s));
    s.press("d");
    EXPECT_FALSE(s.waitForHint(700ms));
    EXPECT_GE(hintAfter("c"), 0);
    EXPECT_GE(hintAfter("d"), 0) << "the other file's command was not recognised";

    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(exists(s, "started"));
    EXPECT_FALSE(exists(s, "ahoy"));
    bool shown = false;
    for (const rig::XWindowInfo& w : s.x().topLevelsTitled(rig::Quenda::kTitle, true)) {
        shown = shown || w.id == s.mainWindow().id;
    }
    EXPECT_TRUE(shown) << "the main window was hidden meanwhile";
}

// A named pipe no one writes to, named where a command names a file, would hold the
// program in open() for good and the remote would go deaf. As the command's sound or
// as the command file it switches to, it is refused at once and said (the sound once
// however often it comes), and the next press runs within a second.
TEST(Recognition, ANamedPipeAsSoundOrCommandFileHoldsNothingUp) {
    const struct {
        const char* name;
        bool asSound;
    } cases[] = {{"sound", true}, {"command file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        files::Settings settings;
        settings.loadMinimized = "yes";
        settings.playSounds = "yes";
        const QString pipe = s.home().work(QStringLiteral("pipe.pci"));
        ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        files::Command named = e2e::openCommand("Chime", " 41", s.stamp("chime"));
        if (c.asSound) {
            named.fileSound = pipe.toUtf8();
        } else {
            named.file = pipe.toUtf8();
        }
        const QString remote = s.writeCommandFile(
            "remote.pci", "Pipe remote", {named, e2e::openCommand("Next", " 42", s.stamp("next"))});
        s.writeSettings(settings, remote);
        ASSERT_TRUE(s.start());

        const auto said = [&] {
            const std::string errors = s.programErrors();
            std::size_t count = 0;
            for (std::size_t at = errors.find(pipe.toStdString()); at != std::string::npos;
                 at = errors.find(pipe.toStdString(), at + 1)) {
                ++count;
            }
            return count;
        };
        // The command's own stamp (sound) or its message (switch) tells that its pass
        // has begun; a press then waits in the port until that pass is over.
        for (std::size_t press = 1; press <= 2; ++press) {
            s.press("A");
            ASSERT_TRUE(c.asSound ? s.waitForStamps(2 * press - 1, 5s)
                                  : rig::waitUntil([&] { return said() >= press; }, 5s))
                << s.programErrors();
            s.press("B");
            ASSERT_TRUE(s.waitForStamps(c.asSound ? 2 * press : press, 1s))
                << "press " << press << ": " << s.stampWords().join(' ').toStdString() << "\n"
                << s.programErrors();
        }
        EXPECT_EQ(s.stampWords().join(' ').toStdString(),
                  c.asSound ? "chime next chime next" : "next next");
        ASSERT_TRUE(rig::waitUntil([&] { return said() >= 1; }, 2s)) << s.programErrors();
        EXPECT_NE(s.programErrors().find("not a regular file"), std::string::npos)
            << s.programErrors();
        if (c.asSound) {
            EXPECT_EQ(said(), 1u) << s.programErrors();
        }
    }
}

// A held button repeats its burst about every 108 ms. Each command does what its held
// choice says: "once" runs at the first burst only, "repeat" at the first burst and,
// after two repeats, at every further one, "long press" once when the button has been
// held 600 ms, and the "once" command of the same code then waits for a short press
// to end. A burst read while the pass before it ran is still a burst of its own.
TEST(Recognition, AHeldButtonRunsEachCommandAsItsHeldChoiceSays) {
    Session s;
    files::Settings settings;
    settings.loadMinimized = "yes";
    files::Command step = e2e::openCommand("Step", " 52", s.stamp("step"));
    step.held = "repeat";
    files::Command off = e2e::openCommand("Off", " 53", s.stamp("off"));
    off.held = "long press";
    const QString remote =
        s.writeCommandFile("remote.pci", "Held remote",
                           {e2e::openCommand("Play", " 51", s.stamp("play")), step, off,
                            e2e::openCommand("Short", " 53", s.stamp("short"))});
    s.writeSettings(settings, remote);
    ASSERT_TRUE(s.start());

    const auto hold = [&](const QByteArray& burst, int bursts) {
        const auto first = e2e::Clock::now();
        for (int i = 0; i < bursts; ++i) {
            std::this_thread::sleep_until(first + i * 108ms);
            s.press(burst);
        }
        std::this_thread::sleep_for(900ms);  // released: the repeat window is over
        return s.stampWords().join(' ').toStdString();
    };
    EXPECT_EQ(hold("Q", 10), "play") << s.programErrors();
    EXPECT_EQ(hold("R", 10), "play step step step step step step step step");
    EXPECT_EQ(hold("S", 10), "play step step step step step step step step off");
    EXPECT_EQ(hold("S", 1), "play step step step step step step step step off short");
}
