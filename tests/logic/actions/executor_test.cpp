/*
 * Drives the executor through ActionRig and checks the calls it leaves. It covers which
 * type/action pairs run in the tray or with the main window shown, refused pause values, reporting
 * a start that failed, switching to another command file, and how a command's caption picks
 * windows. Each test compares the rig's single ordered call list, its collected error messages and
 * the state fields the executor writes.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "action_rig.h"
#include "core/command_file.h"

namespace {

// Each case gives the calls expected in the tray and with the window shown; an empty list means
// the pair has no visible effect, as for "Restart", "Louder" or a lowercase "open".
TEST(ExecutorFrame, EachKindRunsOnlyUnderItsTrayCondition) {
    struct Case {
        const char* type;
        const char* action;
        QStringList inTray, windowShown;
    };
    const QList<Case> cases = {
        {"Run command", "Pause:", {"wait 250"}, {"wait 250"}},
        {"Run command", "Open", {"startCommand gedit a.txt"}, {}},
        {"Run command", "Close", {"closeWindow 7"}, {}},
        {"Run command", "Minimize", {"minimizeWindow 7"}, {}},
        {"Run command", "Maximize", {"maximizeWindow 7"}, {}},
        {"Run command", "Active", {"raiseWindow 7"}, {}},
        {"Run command", "Timer", {"timer Timer"}, {"timer Timer"}},
        {"PC control", "Reboot", {"computer Reboot"}, {"computer cancel Reboot"}},
        {"PC control", "Shutdown", {"computer Shutdown"}, {"computer cancel Shutdown"}},
        {"PC control", "Restart", {}, {}},
        {"Volume control", "Right channel down", {"volume Right channel down"}, {}},
        {"Volume control", "Louder", {}, {}},
        {"Mouse control", "", {"mouse "}, {}},
        {"Key control", "", {"key "}, {}},
        {"Combination command", "", {}, {}},  // the recognition pass runs its elements
        {"Run command", "open", {}, {}},      // exact, case-sensitive
    };
    for (const Case& c : cases) {
        for (const bool tray : {true, false}) {
            ActionRig rig(c.type, c.action);
            // Sets up what the cases read: the pause gives "wait 250", the caption "Editor"
            // matches window 7, and the file is the command line that "Open" starts.
            rig.command().pause = "250";
            rig.command().windowHandle = "Editor";
            rig.file = "gedit a.txt";
            rig.platform.add("Editor", 7);
            rig.state.inTray = tray ? "yes" : "no";
            // The outcome is Done even for pairs that did nothing.
            EXPECT_EQ(rig.executor.execute(), Executor::Outcome::Done);
            EXPECT_EQ(rig.calls, tray ? c.inTray : c.windowShown)
                << c.type << " / " << c.action << (tray ? " in the tray" : " window shown");
        }
    }
    // With the header selected, not even a pause runs.
    ActionRig header("Run command", "Pause:");
    header.slot = 0;
    header.executor.execute();
    EXPECT_TRUE(header.calls.isEmpty());
}

TEST(ExecutorPause, ANonNumberIsReportedOnceAndNothingWaits) {
    ActionRig rig("Run command", "Pause:");
    // A comma is no integer, so the pause fails and is reported once, with the text as given.
    rig.command().pause = "0,5";
    EXPECT_EQ(rig.executor.execute(), Executor::Outcome::Failed);
    EXPECT_EQ(rig.errors.messages, QStringList{"'0,5' is not a valid integer value"});
    rig.command().pause = "-1";  // would be an endless sleep
    EXPECT_EQ(rig.executor.execute(), Executor::Outcome::Done);
    EXPECT_TRUE(rig.calls.isEmpty());
}

TEST(ExecutorOpen, AStartThatFailedIsReportedNamingTheCommandLineAndThePassGoesOn) {
    ActionRig rig("Run command", "Open");
    // An unbalanced quote, with a refusal set on the fake; the message joins "Cannot start: ", the
    // command line, a newline and the reason, and the pass still returns Done.
    rig.file = "gedit 'notes";
    rig.platform.startRefusal = "Text ended before matching quote was found for '.";
    EXPECT_EQ(rig.executor.execute(), Executor::Outcome::Done);
    EXPECT_EQ(rig.calls, QStringList{"startCommand gedit 'notes"});
    EXPECT_EQ(rig.errors.messages,
              QStringList{"Cannot start: gedit 'notes\n"
                          "Text ended before matching quote was found for '."});

    rig.platform.startRefusal.clear();  // started: nothing to say
    rig.errors.messages.clear();
    rig.executor.execute();
    EXPECT_TRUE(rig.errors.messages.isEmpty());

    // A document's opener that fails once started is reported when it ends.
    ASSERT_TRUE(rig.platform.lateStartFailure);
    rig.platform.lateStartFailure("notes.odt", "xdg-open could not open the document");
    EXPECT_EQ(rig.errors.messages,
              QStringList{"Cannot start: notes.odt\nxdg-open could not open the document"});
}

// Saves a table headed "Radio remote" to a temporary .pci file and makes it the shown file, so
// "Open" on slot 1 switches command files instead of starting a program.
class CommandFileSwitch : public ::testing::Test {
  protected:
    void SetUp() override {
        CommandTable radio;
        radio.setHeader("Radio remote");
        rig.file = dir.filePath("radio.pci");
        // An ASSERT in SetUp stops the test if the file could not be written.
        ASSERT_TRUE(CommandFile::saveToFile(rig.file, radio).ok);
        // A known starting path, to check that a switch replaces it and a failed load keeps it.
        rig.state.commandFilePath = "/home/u/tv.pci";
    }
    QTemporaryDir dir;
    ActionRig rig{"Run command", "Open"};
};

TEST_F(CommandFileSwitch, InTheTrayGivesItsOwnFeedbackThenLoadsWithoutStartingTheFile) {
    // The order shows the switch asks permission first, then gives feedback (hint with extra
    // height 0 and 3 × 1000 ms from showTimeCommand "3"), and loads last.
    EXPECT_EQ(rig.executor.execute(), Executor::Outcome::Done);
    const QStringList expected = {
        "mayReplaceTable", "icon active",           "playSound click.wav",           "hideHint",
        "wait 50",         "showHint  Play|0|3000", "commandFileLoaded Radio remote"};
    EXPECT_EQ(rig.calls, expected);
    EXPECT_EQ(rig.state.commandFilePath, rig.file);
    EXPECT_EQ(rig.state.tableSwitched, "Y");

    // With the window shown it still switches, without starting anything.
    ActionRig shown("Run command", "Open");
    shown.file = rig.file;
    // With the window shown and showCommand "no", the hint steps drop out while the icon and sound
    // stay.
    shown.state.inTray = "no";
    shown.state.settings.showCommand = "no";
    shown.executor.execute();
    EXPECT_EQ(shown.calls, (QStringList{"mayReplaceTable", "icon active", "playSound click.wav",
                                        "commandFileLoaded Radio remote"}));
}

TEST_F(CommandFileSwitch, AFileThatCannotBeLoadedIsReportedOnceAndChangesNothing) {
    // A missing file: Failed, one message, and table, path and switch flag all stay as they were.
    rig.file = dir.filePath("gone.pci");
    EXPECT_EQ(rig.executor.execute(), Executor::Outcome::Failed);
    EXPECT_EQ(rig.errors.messages.size(), 1);
    EXPECT_EQ(rig.state.table.caption(0), "TV remote");
    EXPECT_EQ(rig.state.commandFilePath, "/home/u/tv.pci");  // Save keeps its file
    EXPECT_EQ(rig.state.tableSwitched, "N");
    EXPECT_FALSE(rig.calls.join(',').contains("commandFileLoaded"));
}

// Only the exact caption "Editor" is closed, not "Editor - draft" or "Old Editor", including when
// the closed window disappears from the desktop during the pass.
TEST(ExecutorWindows, AnExactCaptionActsOnThatWindowAloneEvenWhenItWentAtOnce) {
    for (const bool closesAtOnce : {false, true}) {
        ActionRig rig("Run command", "Close");
        rig.command().windowHandle = "Editor";
        rig.platform.add("Editor", 7);
        rig.platform.add("Editor - draft", 8);
        rig.platform.add("Old Editor", 9);
        rig.platform.closesAtOnce = closesAtOnce;
        rig.executor.execute();
        EXPECT_EQ(rig.calls, QStringList{"closeWindow 7"}) << "closes at once: " << closesAtOnce;
    }
}

// An empty caption gives no call at all, not even a caption refill.
TEST(ExecutorWindows, ACommandWithoutAWindowActsOnNoWindow) {
    for (const char* action : {"Close", "Minimize", "Maximize", "Active"}) {
        ActionRig rig("Run command", action);
        rig.command().windowHandle.clear();
        rig.platform.add("Editor", 7);
        rig.platform.add("Terminal", 8);
        rig.platform.closesAtOnce = true;
        EXPECT_EQ(rig.executor.execute(), Executor::Outcome::Done);
        EXPECT_EQ(rig.calls, QStringList()) << action;
    }
}

// No caption equals "Notepad", so captions are refilled and each window containing it is
// minimized; the empty-captioned window 9 is not.
TEST(ExecutorWindows, APartCaptionActsOnEachMatchingWindowOncePerPress) {
    ActionRig rig("Run command", "Minimize");
    rig.command().windowHandle = "Notepad";
    rig.platform.add("Untitled - Notepad", 3);
    rig.platform.add("Terminal", 5);
    rig.platform.add("notes.txt - Notepad", 6);
    rig.platform.add("", 9);
    // A second window under an existing caption, to check duplicates in the memo.
    rig.platform.captions << "Terminal";  // two terminals, one caption
    // Three presses give the same calls, so a window is acted on once per press.
    for (int press = 0; press < 3; ++press) {
        rig.calls.clear();
        rig.executor.execute();
        EXPECT_EQ(rig.calls,
                  (QStringList{"refillCaptions", "minimizeWindow 3", "minimizeWindow 6"}));
    }
    // The memo holds the latest refill, each caption once; the list shows every window.
    EXPECT_EQ(rig.memo.lines(),
              (QStringList{"Untitled - Notepad", "Terminal", "notes.txt - Notepad"}));
    // `lines()` holds each caption once and leaves out the empty one, while a fresh refill lists
    // "Terminal" twice.
    EXPECT_EQ(rig.memo.refill(rig.platform).count("Terminal"), 2);

    // The part match is case-sensitive: only the refill happens.
    rig.command().windowHandle = "notepad";
    rig.calls.clear();
    rig.executor.execute();
    EXPECT_EQ(rig.calls, QStringList{"refillCaptions"});
}

}  // namespace
