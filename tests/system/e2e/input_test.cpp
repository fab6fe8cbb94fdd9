// Key and mouse commands from the remote, with the program living in the tray: the
// keys reach the focused witness window, the pointer moves on the X screen and the
// witness sees the buttons and drags; a movement stops when the program leaves the
// tray or loses its receiver. And the program ended by a signal in the middle of them
// leaves nothing held on the X server.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <csignal>
#include <fstream>
#include <functional>
#include <thread>

#include "session.h"

// Xlib last: its macros (Bool, Status) break Qt headers that follow them.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

using namespace std::chrono_literals;
using e2e::Session;

namespace {

files::Command keyCommand(const QByteArray& name, const QByteArray& code, const QByteArray& keyAdd,
                          const QByteArray& keyAdd1, const QByteArray& key) {
    files::Command c;
    c.name = name;
    c.code = code;
    c.typeAction = "Key control";
    c.keyAdd = keyAdd;
    c.keyAdd1 = keyAdd1;
    c.key = key;
    return c;
}

files::Command mouseCommand(const QByteArray& name, const QByteArray& code,
                            const QByteArray& action, const QByteArray& x = {},
                            const QByteArray& y = {}, const QByteArray& caption = {}) {
    files::Command c;
    c.name = name;
    c.code = code;
    c.typeAction = "Mouse control";
    c.runAction = action;
    c.mouseX = x;
    c.mouseY = y;
    c.windowHandle = caption;
    return c;
}

// The witness lines about keys, buttons and drags, without the window's title and
// the time stamps.
QStringList inputLines(Session& s) {
    QStringList lines;
    for (const QString& line : s.witnessLog()) {
        const QString kind = line.section(QLatin1Char(' '), 0, 0);
        if (kind == QLatin1String("key") || kind == QLatin1String("button") ||
            kind == QLatin1String("motion")) {
            lines << kind + QLatin1Char(' ') +
                         line.section(QLatin1Char(' '), 2).section(QStringLiteral(" @"), 0, 0);
        }
    }
    return lines;
}

bool waitForInputLines(Session& s, int count) {
    return rig::waitUntil([&] { return inputLines(s).size() >= count; }, 5000ms);
}

std::string text(const QStringList& lines) {
    return lines.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

TEST(KeyCommands, TypeIntoTheFocusedWindowWithModifiersHeldAround) {
    // No window manager, which would take Alt+F4 for itself.
    Session s({.trayHost = true});
    files::Settings settings;
    settings.loadMinimized = "yes";
    const QString remote =
        s.writeCommandFile("remote.pci", "Keys",
                           {keyCommand("Close window", " 61", "Alt+", "", "F4"),
                            keyCommand("Task manager", " 62", "Ctrl+", "Alt+", "Delete"),
                            keyCommand("Seven", " 63", "", "", "7"),
                            keyCommand("Select", " 64", "Shift+", "", "Left mouse")});
    s.writeSettings(settings, remote);
    s.startWitness({QStringLiteral("Editor")});
    ASSERT_TRUE(s.start());
    s.focus(QStringLiteral("Editor"));
    ASSERT_TRUE(s.waitForWitness(QStringLiteral("focus Editor"), 5s));

    const QList<std::pair<QByteArray, QStringList>> presses = {
        {"a", {"key press Alt_L", "key press F4", "key release F4", "key release Alt_L"}},
        {"b",
         {"key press Control_L", "key press Alt_L", "key press Delete", "key release Delete",
          "key release Alt_L", "key release Control_L"}},
        {"c", {"key press 7", "key release 7"}},
        {"d", {"key press Shift_L", "button press 1", "button release 1", "key release Shift_L"}},
    };
    QStringList expected;
    for (const auto& [burst, lines] : presses) {
        s.press(burst);
        expected << lines;
        EXPECT_TRUE(waitForInputLines(s, int(expected.size()))) << burst.constData();
        EXPECT_EQ(text(inputLines(s)), text(expected)) << s.programErrors();
    }
}

TEST(MouseCommands, PositionStepDragClicksAndContinuousMovement) {
    Session s({.trayHost = true});  // no window manager: the witness stays at 40,40
    files::Settings settings;
    settings.loadMinimized = "yes";
    const QString remote =
        s.writeCommandFile("remote.pci", "Mouse",
                           {mouseCommand("Put", " 61", "Mouse on position:", "300", "200"),
                            mouseCommand("Put in window", " 62",
                                         "Mouse on position for windows:", "10", "20", "Target"),
                            mouseCommand("Step right", " 63", "Right"),
                            mouseCommand("Drag down", " 64", "Left button click & bottom"),
                            mouseCommand("Double", " 65", "Left button twice click"),
                            mouseCommand("Toggle", " 66", "Move: continuously/on step"),
                            mouseCommand("Down", " 67", "Down"), mouseCommand("Up", " 68", "Up")});
    s.writeSettings(settings, remote);
    s.startWitness({QStringLiteral("Target")}, {QStringLiteral("--times")});
    ASSERT_TRUE(s.start());

    s.press("a");
    EXPECT_TRUE(rig::waitUntil([&] { return s.pointer() == QPoint(300, 200); }, 5s))
        << s.pointer().x() << "," << s.pointer().y() << s.programErrors();
    s.press("b");  // relative to the window's top-left corner
    EXPECT_TRUE(rig::waitUntil([&] { return s.pointer() == QPoint(50, 60); }, 5s))
        << s.pointer().x() << "," << s.pointer().y();
    s.press("c");  // one step of 15 pixels
    EXPECT_TRUE(rig::waitUntil([&] { return s.pointer() == QPoint(65, 60); }, 5s))
        << s.pointer().x() << "," << s.pointer().y();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(s.pointer(), QPoint(65, 60)) << "step mode moves once";

    // A drag of one step: press, motion with the button held, release.
    const int before = int(inputLines(s).size());
    s.press("d");
    ASSERT_TRUE(rig::waitUntil([&] { return inputLines(s).contains("button release 1"); }, 5s));
    EXPECT_EQ(text(inputLines(s).mid(before)),
              text({"button press 1", "motion 65 75", "button release 1"}));
    EXPECT_EQ(s.pointer(), QPoint(65, 75));

    // Two clicks 50 ms apart, by the server's clock; without the pause they would
    // be a few ms apart.
    const int clicksFrom = int(s.witnessLog().size());
    s.press("e");
    ASSERT_TRUE(rig::waitUntil(
        [&] { return s.witnessLog().mid(clicksFrom).filter("button").size() >= 4; }, 5s));
    const QStringList clicks = s.witnessLog().mid(clicksFrom).filter("button");
    ASSERT_EQ(clicks.size(), 4) << text(clicks);
    const auto time = [&](int i) { return clicks[i].section(QStringLiteral(" @"), 1).toLong(); };
    // The server stamps an event when it handles it, a few ms late under load.
    EXPECT_GE(time(2) - time(0), 45) << text(clicks);
    EXPECT_LE(time(2) - time(0), 400) << text(clicks);

    // Continuous mode: the pointer keeps moving down until a movement command comes
    // again, whatever its direction.
    s.press("f");
    std::this_thread::sleep_for(500ms);  // two codes, not one
    s.press("g");
    EXPECT_TRUE(rig::waitUntil([&] { return s.pointer().y() >= 75 + 40; }, 5s)) << s.pointer().y();
    EXPECT_EQ(s.pointer().x(), 65);
    s.press("h");
    QPoint stopped;
    EXPECT_TRUE(rig::waitUntil(
        [&] {
            stopped = s.pointer();
            std::this_thread::sleep_for(200ms);
            return s.pointer() == stopped;
        },
        5s));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(s.pointer(), stopped) << "stopped";
    EXPECT_TRUE(s.programErrors().empty()) << s.programErrors();
}

// Once the remote can no longer stop it (the editor shows again, or the receiver is
// gone), a continuous movement or drag stops by itself: the pointer stands still
// where the user puts it, and the drag's button is up.
TEST(MouseCommands, LeavingTheTrayOrLosingTheReceiverStopsMovementsAndDrags) {
    struct Way {
        const char* name;
        std::function<void(Session&, std::unique_ptr<rig::PseudoTerminal>&)> take;
    };
    const QList<Way> ways = {
        {"the window restored",
         [](Session& s, std::unique_ptr<rig::PseudoTerminal>&) {
             ASSERT_TRUE(s.restoreFromTray());
         }},
        {"the receiver hung up",
         [](Session& s, std::unique_ptr<rig::PseudoTerminal>& receiver) {
             receiver.reset();
             ASSERT_TRUE(rig::waitUntil(
                 [&] { return s.programErrors().find("stopped answering") != std::string::npos; },
                 5s));
         }},
    };
    for (const Way& way : ways) {
        for (const char* movement : {"Left", "Left button click & left"}) {
            const std::string name = std::string(way.name) + " / " + movement;
            Session s({.trayHost = true});
            files::Settings settings;
            settings.loadMinimized = "yes";
            const QString remote =
                s.writeCommandFile("remote.pci", "Mouse",
                                   {mouseCommand("Put", " 61", "Mouse on position:", "1200", "400"),
                                    mouseCommand("Move", " 62", movement)});
            const QString link = s.home().work(QStringLiteral("receiver"));
            auto receiver = e2e::plugIn(link);
            s.writeSettings(settings, remote,
                            {"Com Device: " + link.toUtf8(), "Step Mouse: 1", "Show command: no"});
            ASSERT_TRUE(s.start()) << name;
            ASSERT_TRUE(receiver->send("a"));
            ASSERT_TRUE(rig::waitUntil([&] { return s.pointer() == QPoint(1200, 400); }, 5s))
                << name << s.programErrors();
            ASSERT_TRUE(receiver->send("b"));
            ASSERT_TRUE(rig::waitUntil([&] { return s.pointer().x() < 1180; }, 5s)) << name;
            const bool drag = QByteArray(movement).startsWith("Left button");
            EXPECT_EQ(s.leftButtonDown(), drag) << name;

            way.take(s, receiver);
            std::this_thread::sleep_for(200ms);
            const QPoint put(640, 300);
            s.warpPointer(put);
            std::this_thread::sleep_for(500ms);
            EXPECT_EQ(s.pointer(), put) << name << ": still moving, now at " << s.pointer().x();
            EXPECT_FALSE(s.leftButtonDown()) << name;
        }
    }
}

namespace {

// What the X server holds now, seen through a connection of the test's own.
class ServerInput {
  public:
    explicit ServerInput(const QString& display)
        : dpy_(XOpenDisplay(display.toLocal8Bit().constData())) {
        if (!dpy_) {
            throw std::runtime_error("cannot open display " + display.toStdString());
        }
    }
    ~ServerInput() { XCloseDisplay(dpy_); }
    ServerInput(const ServerInput&) = delete;
    ServerInput& operator=(const ServerInput&) = delete;

    // The keys down, by the name of their first keysym.
    QStringList keys() {
        char down[32] = {};
        XQueryKeymap(dpy_, down);
        QStringList names;
        for (int code = 8; code < 256; ++code) {
            if (down[code / 8] & (1 << (code % 8))) {
                const KeySym sym = XkbKeycodeToKeysym(dpy_, static_cast<KeyCode>(code), 0, 0);
                const char* name = sym != NoSymbol ? XKeysymToString(sym) : nullptr;
                names << (name ? QString::fromLatin1(name) : QString::number(code));
            }
        }
        return names;
    }
    bool ctrlAndShiftHeld() {
        const QStringList down = keys();
        return down.contains(QLatin1String("Control_L")) && down.contains(QLatin1String("Shift_L"));
    }
    // The pointer buttons down, as the state mask of XQueryPointer gives them.
    unsigned int buttons() {
        Window root = 0, child = 0;
        int x = 0, y = 0, winX = 0, winY = 0;
        unsigned int mask = 0;
        XQueryPointer(dpy_, DefaultRootWindow(dpy_), &root, &child, &x, &y, &winX, &winY, &mask);
        return mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask);
    }
    // The whole keyboard map as the server holds it now.
    std::vector<KeySym> keyboardMap() {
        int minCode = 0, maxCode = 0, perCode = 0;
        XDisplayKeycodes(dpy_, &minCode, &maxCode);
        KeySym* syms = XGetKeyboardMapping(dpy_, static_cast<KeyCode>(minCode),
                                           maxCode - minCode + 1, &perCode);
        std::vector<KeySym> map(syms, syms + (maxCode - minCode + 1) * perCode);
        XFree(syms);
        return map;
    }

  private:
    Display* dpy_;
};

// The program itself: the child of the `timeout` the rig starts it under.
pid_t programPid(Session& s) {
    const pid_t wrapper = s.program().pid();
    std::ifstream children("/proc/" + std::to_string(wrapper) + "/task/" + std::to_string(wrapper) +
                           "/children");
    pid_t pid = -1;
    children >> pid;
    return pid;
}

// Stopped by SIGSTOP: state "T" in /proc/<pid>/stat.
bool stopped(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && line.compare(close + 2, 1, "T") == 0;
}

// SIGTERM from the session or `kill`, SIGINT from the terminal, SIGHUP when the
// terminal or the session goes: each ends the program as closing it does.
class EndedBySignal : public ::testing::TestWithParam<int> {
  protected:
    void endAndExpectNothingHeld(Session& s, ServerInput& x, pid_t pid,
                                 const std::vector<KeySym>& mapBefore) {
        const std::optional<int> exitCode = s.program().waitForExit(10s);
        ASSERT_TRUE(exitCode.has_value()) << "still running: " << s.programErrors();
        EXPECT_EQ(*exitCode, 0) << s.programErrors();
        EXPECT_EQ(text(x.keys()), "") << s.programErrors();
        EXPECT_EQ(x.buttons(), 0u);
        EXPECT_TRUE(x.keyboardMap() == mapBefore) << "a spare keycode is left bound";
        EXPECT_NE(s.programErrors().find("ending without saving"), std::string::npos)
            << s.programErrors() << " (pid " << pid << ")";
    }
};

}  // namespace

// A continuous drag holds the left button until it stops; a shutdown countdown runs
// meanwhile, dies with the program, says so and powers nothing off.
TEST_P(EndedBySignal, InTheMiddleOfADragAndACountdown) {
    Session s;
    rig::SystemBus& bus = s.startSystemBus();
    files::Settings settings;
    settings.loadMinimized = "yes";
    const QString remote =
        s.writeCommandFile("remote.pci", "Mouse",
                           {mouseCommand("Drag down", " 61", "Left button click & bottom"),
                            e2e::pcCommand("Off", " 62", "Shutdown")});
    s.writeSettings(settings, remote, {"Step Mouse: 1", "Pause reboot: 30"});
    ServerInput x(s.env().value(QStringLiteral("DISPLAY")));
    const std::vector<KeySym> mapBefore = x.keyboardMap();
    ASSERT_TRUE(s.start());

    s.press("b");
    ASSERT_TRUE(s.waitForHint(5s)) << "the countdown shows";
    s.press("a");
    ASSERT_TRUE(rig::waitUntil([&] { return x.buttons() == Button1Mask; }, 5s));
    const int y = s.pointer().y();
    ASSERT_TRUE(rig::waitUntil([&] { return s.pointer().y() > y; }, 5s)) << "the drag moves";
    const pid_t pid = programPid(s);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, GetParam()), 0);

    endAndExpectNothingHeld(s, x, pid, mapBefore);
    EXPECT_NE(s.programErrors().find("shutdown countdown ends with the program"), std::string::npos)
        << s.programErrors();
    EXPECT_FALSE(bus.logindCalls().join(' ').contains(QLatin1String("PowerOff")))
        << bus.logindCalls().join(' ').toStdString();
}

// The signal comes while a key command holds Ctrl and Shift around a double click,
// shortly after another one put a key the keyboard map has none for (F24) on a spare
// keycode: the command ends, then the program does, leaving the map as it was.
TEST_P(EndedBySignal, InTheMiddleOfAKeyCommand) {
    Session s;
    files::Settings settings;
    settings.loadMinimized = "yes";
    const QString remote = s.writeCommandFile(
        "remote.pci", "Keys",
        {keyCommand("Far key", " 61", "Ctrl+", "Shift+", "\x87"),  // VK_F24
         keyCommand("Select twice", " 62", "Ctrl+", "Shift+", "Left mouse double click")});
    s.writeSettings(settings, remote);
    ServerInput x(s.env().value(QStringLiteral("DISPLAY")));
    const std::vector<KeySym> mapBefore = x.keyboardMap();
    ASSERT_TRUE(s.start());
    const pid_t pid = programPid(s);
    ASSERT_GT(pid, 0);

    s.press("a");
    ASSERT_TRUE(rig::waitUntil([&] { return x.keyboardMap() != mapBefore; }, 5s, 1ms))
        << "F24 borrows a spare keycode";
    // The program is stopped while it holds the modifiers, so the signal surely lands
    // inside the command; a look that came too late tries again.
    bool inside = false;
    for (int attempt = 0; attempt < 5 && !inside; ++attempt) {
        s.press("b");
        if (!rig::waitUntil([&] { return x.ctrlAndShiftHeld(); }, 5s, 1ms)) {
            continue;
        }
        kill(pid, SIGSTOP);
        ASSERT_TRUE(rig::waitUntil([&] { return stopped(pid); }, 5s));
        inside = x.ctrlAndShiftHeld();
        if (!inside) {
            kill(pid, SIGCONT);
            std::this_thread::sleep_for(300ms);
        }
    }
    ASSERT_TRUE(inside) << "the command was never caught holding Ctrl and Shift";
    ASSERT_EQ(kill(pid, GetParam()), 0);
    kill(pid, SIGCONT);

    endAndExpectNothingHeld(s, x, pid, mapBefore);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM  ? "SIGTERM"
                                                : info.param == SIGINT ? "SIGINT"
                                                                       : "SIGHUP");
                         });
