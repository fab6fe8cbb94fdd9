/*
 * Tests the key and mouse handlers on a fake 1280 × 800 screen that clamps the pointer. InputRig
 * is also the waiter, so the pauses inside double clicks appear in the same call list as key,
 * button and pointer calls. Key commands send modifiers, the key and then releases at once. Mouse
 * movement commands only arm `TimerMouseMove`; most tests call its slot by hand, and the last lets
 * the real timer run. The tests treat stepMouse "1" as continuous movement and any other number as
 * one move by that many pixels followed by a left release.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "action_rig.h"
#include "actions/key_control.h"
#include "actions/mouse_control.h"

namespace {

// A screen of 1280 x 800 pixels: the pointer stops at its edges.
struct Screen : FakePlatform {
    // Clamping happens before the base records, so the logged setCursorPos shows the held point
    // and edge tests can see the pointer stop.
    void setCursorPos(QPoint pos) override {
        FakePlatform::setCursorPos(QPoint(qBound(0, pos.x(), 1279), qBound(0, pos.y(), 799)));
    }
};

// The key and mouse commands on the recording desktop; waits land in the same list.
struct InputRig : Waiter {
    Screen platform;
    QStringList& calls = platform.calls;
    CollectingReporter errors;
    SettingsRecord settings;
    // A 1 ms interval lets the real timer tick quickly in the one test that waits on it.
    IntervalTimer TimerMouseMove{1};
    // The rig is the waiter, so the 50 ms pause of a left double click is logged as "wait 50".
    PointerClicks clicks{platform, *this};
    KeyControl keys{platform, clicks};
    // Read through the lambda on each tick; setting it to false ends a running movement.
    bool inTray = true;
    // The toggle test changes this after MouseControl is built and expects the new value, so the
    // control reads this field when it toggles.
    QString configuredStep = QStringLiteral("15");
    MouseControl mouse{{platform, settings, TimerMouseMove, clicks, errors,
                        [this] { return inTray; }, configuredStep}};
    Command command;

    // Step "15" starts in step mode; the pointer starts at (100, 100).
    InputRig() {
        settings.stepMouse = "15";
        platform.cursor = QPoint(100, 100);
    }
    void wait(int ms) override { calls << QStringLiteral("wait %1").arg(ms); }
    // Clears the list first and returns only this press's calls.
    QStringList key(const QString& keyAdd, const QString& keyAdd1, const QString& key) {
        calls.clear();
        command.keyAdd = keyAdd;
        command.keyAdd1 = keyAdd1;
        command.key = key;
        keys.run(command);
        return calls;
    }
    // Reuses `command`, so a position or caption set earlier stays in force.
    void receive(const QString& runAction) {
        command.runAction = runAction;
        mouse.run(command);
    }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            mouse.TimerMouseMoveTimer();
        }
    }
};

// Modifiers go down in keyAdd then keyAdd1 order, then the key, and come up in reverse. Names are
// case-sensitive: "delete" gives only Ctrl's pair, and "ctrl+" or "Alt" without "+" adds nothing.
// A one-character name sends its own code, and "ü" sends nothing. Mouse names in the key field
// click inside the modifier bracket.
TEST(KeyControl, PressesModifiersAndKeyAndReleasesThemInReverse) {
    struct Case {
        const char *keyAdd, *keyAdd1, *key;
        QStringList events;
    };
    const QList<Case> cases = {
        {"Ctrl+",
         "Alt+",
         "Delete",
         {"keyDown 162", "keyDown 164", "keyDown 46", "keyUp 46", "keyUp 164", "keyUp 162"}},
        {"Alt+", "", "F4", {"keyDown 164", "keyDown 115", "keyUp 115", "keyUp 164"}},
        {"", "Shift+", "F12", {"keyDown 160", "keyDown 123", "keyUp 123", "keyUp 160"}},
        {"Shift+",
         "Shift+",
         "Tab",
         {"keyDown 160", "keyDown 160", "keyDown 9", "keyUp 9", "keyUp 160", "keyUp 160"}},
        {"", "", "7", {"keyDown 55", "keyUp 55"}},
        {"", "", "a", {"keyDown 97", "keyUp 97"}},      // one character: its code, unchanged
        {"", "", " +", {"keyDown 107", "keyUp 107"}},   // keypad plus
        {"", "", "+", {"keyDown 43", "keyUp 43"}},      // one character
        {"", "", " \\", {"keyDown 108", "keyUp 108"}},  // accepted though not in the list
        {"", "", "Right Windows", {"keyDown 92", "keyUp 92"}},
        {"", "", "Page Down", {"keyDown 34", "keyUp 34"}},
        {"", "", "Ж", {"keyDown 198", "keyUp 198"}},  // its code-page byte
        {"Shift+", "", "", {"keyDown 160", "keyUp 160"}},
        {"Ctrl+", "", "delete", {"keyDown 162", "keyUp 162"}},  // names are case-sensitive
        {"ctrl+", "Alt", "Enter", {"keyDown 13", "keyUp 13"}},  // so are modifiers
        {"", "", "€", {"keyDown 136", "keyUp 136"}},
        {"", "", "ü", {}},  // no byte in the code page: no key
        {"Alt+", "", "Left mouse", {"keyDown 164", "mouseDown left", "mouseUp left", "keyUp 164"}},
        {"",
         "",
         "Left mouse double click",
         {"mouseDown left", "mouseUp left", "wait 50", "mouseDown left", "mouseUp left"}},
        {"Ctrl+",
         "Shift+",
         "Middle mouse",
         {"keyDown 162", "keyDown 160", "mouseDown middle", "mouseUp middle", "keyUp 160",
          "keyUp 162"}},
        {"", "", "Right mouse", {"mouseDown right", "mouseUp right"}},
    };
    // One rig serves every case: `key()` clears the list, and each expected list releases all that
    // it pressed.
    InputRig rig;
    for (const Case& c : cases) {
        EXPECT_EQ(rig.key(c.keyAdd, c.keyAdd1, c.key), c.events)
            << "'" << c.keyAdd << "' '" << c.keyAdd1 << "' '" << c.key << "'";
    }
}

// "Mouse on position:" uses X/Y as given, and " 20" with a space is accepted. The window form adds
// the window's corner (100, 50), giving (110, 70). Only the left double click waits between
// clicks, and lowercase "left button click" does nothing.
TEST(MouseControl, ClicksAndPositionsHappenAtOnce) {
    struct Case {
        const char* runAction;
        QStringList events;
    };
    const QList<Case> cases = {
        {"Left button click", {"mouseDown left", "mouseUp left"}},
        {"Left button twice click",
         {"mouseDown left", "mouseUp left", "wait 50", "mouseDown left", "mouseUp left"}},
        {"Right button click", {"mouseDown right", "mouseUp right"}},
        {"Right button twice click",
         {"mouseDown right", "mouseUp right", "mouseDown right", "mouseUp right"}},
        {"Mouse on position:", {"setCursorPos 10 20"}},
        {"Mouse on position for windows:", {"setCursorPos 110 70"}},
        {"left button click", {}},
    };
    for (const Case& c : cases) {
        InputRig rig;
        rig.platform.windows.insert("Editor", 7);
        rig.platform.rects.insert(7, QRect(100, 50, 300, 200));
        rig.command.windowHandle = "Editor";
        rig.command.mousePosX = "10";
        rig.command.mousePosY = " 20";
        rig.receive(c.runAction);
        EXPECT_EQ(rig.calls, c.events) << c.runAction;
        EXPECT_FALSE(rig.mouse.moving()) << c.runAction;
        EXPECT_TRUE(rig.errors.messages.isEmpty()) << c.runAction;
    }
    // Beyond int's range from the window's corner: the far edge, not round the other side.
    InputRig far;
    far.platform.windows.insert("Editor", 7);
    far.platform.rects.insert(7, QRect(100, 50, 300, 200));
    far.command.windowHandle = "Editor";
    far.command.mousePosX = "2147483647";
    far.command.mousePosY = "20";
    far.receive("Mouse on position for windows:");
    EXPECT_EQ(far.calls, QStringList{"setCursorPos 1279 70"});
}

// None of these touches the platform. A non-number is reported with its text, including an empty
// y. A window form whose caption matches no window exactly ends silently, even with a bad x.
TEST(MouseControl, PositionsThatAreNoNumbersOrNoWindowMoveNothing) {
    struct Case {
        const char *runAction, *x, *y, *caption;
        QStringList errors;
    };
    const QList<Case> cases = {
        {"Mouse on position:", "1O", "x", "", {"'1O' is not a valid integer value"}},
        {"Mouse on position:", "10", "", "", {"'' is not a valid integer value"}},
        {"Mouse on position for windows:",
         "10",
         "2.5",
         "Editor",
         {"'2.5' is not a valid integer value"}},
        {"Mouse on position for windows:", "10", "20", "Edito", {}},
        {"Mouse on position for windows:", "x", "20", "Nothing", {}},
    };
    for (const Case& c : cases) {
        InputRig rig;
        rig.platform.windows.insert("Editor", 7);
        rig.command.windowHandle = c.caption;
        rig.command.mousePosX = c.x;
        rig.command.mousePosY = c.y;
        rig.receive(c.runAction);
        EXPECT_TRUE(rig.calls.isEmpty()) << c.runAction << " " << c.x << " " << c.y;
        EXPECT_EQ(rig.errors.messages, c.errors) << c.runAction << " " << c.x << " " << c.y;
    }
}

// Each movement value in step mode: one tick moves once by the step and ends with a
// left release, stopping the timer.
TEST(MouseControl, StepModeMovesOnceByTheStep) {
    struct Case {
        const char* runAction;
        QStringList events;
    };
    const QList<Case> cases = {
        {"Up", {"setCursorPos 100 85"}},
        {"Down", {"setCursorPos 100 115"}},
        {"Left", {"setCursorPos 85 100"}},
        {"Right", {"setCursorPos 115 100"}},
        {"Left top", {"setCursorPos 85 85"}},
        {"Left down", {"setCursorPos 85 115"}},
        {"Right top", {"setCursorPos 115 85"}},
        {"Right down", {"setCursorPos 115 115"}},
        {"Left button click & left", {"mouseDown left", "setCursorPos 85 100"}},
        {"Left button click & right", {"mouseDown left", "setCursorPos 115 100"}},
        {"Left button click & top", {"mouseDown left", "setCursorPos 100 85"}},
        {"Left button click & bottom", {"mouseDown left", "setCursorPos 100 115"}},
    };
    for (const Case& c : cases) {
        InputRig rig;
        rig.receive(c.runAction);
        // Receiving only arms the timer; nothing moves until a tick.
        EXPECT_TRUE(rig.mouse.moving());
        EXPECT_TRUE(rig.calls.isEmpty()) << "the timer moves, not the command";
        rig.mouse.TimerMouseMoveTimer();
        EXPECT_EQ(rig.calls, c.events + QStringList{"mouseUp left"}) << c.runAction;
        EXPECT_FALSE(rig.mouse.moving()) << c.runAction;
        EXPECT_EQ(rig.clicks.cursorPoint, QPoint(100, 100)) << "the position read before the move";
    }
}

// With step "1" each tick moves one pixel: 101, 102, 103. Any movement command received while
// moving stops the movement.
TEST(MouseControl, ContinuousModeMovesUntilAMovementOrDragComesAgain) {
    InputRig rig;
    rig.settings.stepMouse = "1";
    rig.receive("Right");
    for (int i = 0; i < 3; ++i) {
        rig.mouse.TimerMouseMoveTimer();
    }
    EXPECT_EQ(rig.calls, QStringList({"setCursorPos 101 100", "setCursorPos 102 100",
                                      "setCursorPos 103 100"}));
    rig.receive("Up");  // any direction stops it
    EXPECT_FALSE(rig.mouse.moving());
    // A second drag command stops the first with exactly one release, so a later `stop()` has no
    // button left to let go.
    rig.receive("Left button click & bottom");  // a drag stops with the release, once
    rig.mouse.TimerMouseMoveTimer();
    rig.mouse.TimerMouseMoveTimer();
    rig.calls.clear();
    rig.receive("Left button click & top");
    EXPECT_FALSE(rig.mouse.moving());
    EXPECT_EQ(rig.calls, QStringList{"mouseUp left"});
    rig.calls.clear();
    rig.mouse.stop();  // nothing held any more
    EXPECT_TRUE(rig.calls.isEmpty());
}

// A movement keeps the direction of the command that started it: the mouse
// commands that do not stop it (a click, a position) leave it going its way.
TEST(MouseControl, AMovementKeepsTheDirectionOfItsCommand) {
    struct Case {
        const char* between;
        QStringList events;  // of the command between and the next tick
    };
    const QList<Case> cases = {
        {"Left button click", {"mouseDown left", "mouseUp left", "setCursorPos 102 100"}},
        {"Right button twice click",
         {"mouseDown right", "mouseUp right", "mouseDown right", "mouseUp right",
          "setCursorPos 102 100"}},
        {"Mouse on position:", {"setCursorPos 10 20", "setCursorPos 11 20"}},
    };
    for (const Case& c : cases) {
        InputRig rig;
        rig.settings.stepMouse = "1";
        rig.command.mousePosX = "10";
        rig.command.mousePosY = "20";
        rig.receive("Right");
        rig.ticks(1);
        rig.calls.clear();
        rig.receive(c.between);
        rig.ticks(1);
        EXPECT_EQ(rig.calls, c.events) << c.between;
        EXPECT_TRUE(rig.mouse.moving()) << c.between;
    }
}

// Whatever ends a drag lets its left button go, and a movement ends when the program
// leaves the tray, where the remote no longer steers it.
TEST(MouseControl, EveryStopLetsTheLeftButtonGo) {
    struct Case {
        const char* name;
        std::function<void(InputRig&)> stop;
    };
    const QList<Case> cases = {
        {"a movement command", [](InputRig& r) { r.receive("Down"); }},
        {"the end of the program, or the receiver lost or closed",
         [](InputRig& r) { r.mouse.stop(); }},
        {"a step that is no number",
         [](InputRig& r) {
             r.settings.stepMouse = "big";
             r.ticks(2);  // stopped: not reported again
         }},
        {"the main window shown again",
         [](InputRig& r) {
             // Checked on the tick, not when the flag changes.
             r.inTray = false;
             r.ticks(2);
         }},
    };
    for (const Case& c : cases) {
        for (const char* start : {"Left button click & right", "Right"}) {
            InputRig rig;
            rig.settings.stepMouse = "1";
            rig.receive(start);
            rig.ticks(1);
            rig.calls.clear();
            c.stop(rig);
            EXPECT_FALSE(rig.mouse.moving()) << c.name << " / " << start;
            EXPECT_FALSE(rig.TimerMouseMove.enabled()) << c.name << " / " << start;
            const bool drag = QString(start).startsWith("Left button");
            EXPECT_EQ(rig.calls, drag ? QStringList{"mouseUp left"} : QStringList())
                << c.name << " / " << start;
        }
    }
    // A step that is no number is reported on the first tick, which then stops without moving or
    // releasing anything.
    InputRig rig;
    rig.settings.stepMouse = "big";
    rig.receive("Right");
    rig.mouse.TimerMouseMoveTimer();
    EXPECT_FALSE(rig.mouse.moving());
    EXPECT_EQ(rig.errors.messages, QStringList{"'big' is not a valid integer value"});
    EXPECT_TRUE(rig.calls.isEmpty());
}

// At the screen's edge in its direction a continuous movement stops ticking: a plain
// movement is over, a drag holds its button until the next movement or drag command.
// Along an edge the pointer still moves, so a slanting movement goes on to the corner.
TEST(MouseControl, AtTheScreensEdgeTheMovementStopsTicking) {
    struct Case {
        const char* runAction;
        QPoint from;
        QPoint end;
        bool held;
    };
    const QList<Case> cases = {
        {"Left", {3, 100}, {0, 100}, false},
        {"Right down", {1270, 790}, {1279, 799}, false},
        {"Left top", {0, 5}, {0, 0}, false},
        {"Left button click & bottom", {50, 790}, {50, 799}, true},
    };
    for (const Case& c : cases) {
        InputRig rig;
        rig.settings.stepMouse = "1";
        rig.platform.cursor = c.from;
        rig.receive(c.runAction);
        int ticks = 0;
        // The cap of 100 keeps the loop from running for ever if the timer never stops; at most 20
        // ticks are expected.
        while (rig.TimerMouseMove.enabled() && ticks < 100) {
            rig.ticks(1);
            ++ticks;
        }
        EXPECT_FALSE(rig.TimerMouseMove.enabled()) << c.runAction;
        EXPECT_EQ(rig.platform.cursor, c.end) << c.runAction;
        EXPECT_LE(ticks, 20) << c.runAction;
        EXPECT_EQ(rig.mouse.moving(), c.held) << c.runAction;
        EXPECT_FALSE(rig.calls.contains("mouseUp left")) << c.runAction;
        rig.calls.clear();
        // Resending stops a held drag with its release, or starts a plain movement afresh.
        rig.receive(c.runAction);  // stops a held drag; starts a plain movement again
        EXPECT_EQ(rig.calls, c.held ? QStringList{"mouseUp left"} : QStringList()) << c.runAction;
        EXPECT_EQ(rig.mouse.moving(), !c.held) << c.runAction;
    }
}

// From "15" the toggle sets "1"; from "1" it takes the configured step as it is at that moment,
// "7". It moves and clicks nothing.
TEST(MouseControl, ToggleSwitchesBetweenContinuousAndTheConfiguredStep) {
    InputRig rig;
    rig.receive("Move: continuously/on step");
    EXPECT_EQ(rig.settings.stepMouse, "1");
    rig.configuredStep = QStringLiteral("7");
    rig.receive("Move: continuously/on step");
    EXPECT_EQ(rig.settings.stepMouse, "7");
    EXPECT_TRUE(rig.calls.isEmpty());
    EXPECT_FALSE(rig.mouse.moving());
}

TEST(MouseControl, TheMovementTimerTicksWhileEnabled) {
    InputRig rig;
    rig.settings.stepMouse = "1";
    rig.receive("Down");
    // `qWaitFor` runs the event loop so the 1 ms timer really ticks, until the pointer is 3 pixels
    // down or 2 s pass.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.platform.cursor.y() >= 103; }, 2000));
    rig.receive("Down");
    const QPoint stopped = rig.platform.cursor;
    // The pointer not moving over 20 ms of events shows the second "Down" disabled the timer.
    QTest::qWait(20);
    EXPECT_EQ(rig.platform.cursor, stopped);
}

}  // namespace
