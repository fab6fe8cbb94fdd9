// Shutdown and restart through the real program, with logind mocked on a private
// system bus: the countdown window near the bottom-right corner, the call at the
// end of the count, the cancel by a second press (also with the editor shown again)
// or by a click on the window, the switch to the other action, and a refusal of the
// system reported.
#include <gtest/gtest.h>
#include <QImage>
#include <functional>
#include <thread>

#include "support/rig/user.h"

#include "session.h"

using namespace std::chrono_literals;
using e2e::Session;

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

bool red(const QColor& c) {
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

// Only the letters of the window show: some pixels of its rectangle are red, the
// desktop shows between them, and nothing red stands in a band around it.
void expectOnlyLetters(const QString& shotPath, const QRect& window) {
    const QImage shot(shotPath);
    ASSERT_FALSE(shot.isNull());
    int inside = 0;
    for (int x = window.left(); x <= window.right(); ++x) {
        for (int y = window.top(); y <= window.bottom(); ++y) {
            inside += red(shot.pixelColor(x, y)) ? 1 : 0;
        }
    }
    const int area = window.width() * window.height();
    EXPECT_GT(inside, area / 50) << "no letters";
    EXPECT_LT(inside, area / 2) << "a painted background";
    const QRect band = window.adjusted(-20, -20, 0, 0);
    int outside = 0;
    for (int x = band.left(); x <= band.right(); ++x) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            outside += !window.contains(x, y) && red(shot.pixelColor(x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(outside, 0);
}

// The countdown and timer windows stand 10 pixels from the screen's right edge and
// 50 pixels above its bottom edge.
void expectCornerPlace(const QRect& window) {
    EXPECT_EQ(window.x() + window.width(), kScreenWidth - 10);
    EXPECT_EQ(window.y() + window.height(), kScreenHeight - 50);
    EXPECT_GT(window.height(), 10);
}

struct PowerSession {
    Session s;
    rig::SystemBus& bus = s.startSystemBus();

    // Besides the power commands, "Nap" (the byte P) only shows its hint.
    explicit PowerSession(const QByteArray& pauseReboot) {
        files::Settings settings;
        settings.loadMinimized = "yes";
        const QString remote = s.writeCommandFile(
            "remote.pci", "Power",
            {e2e::pcCommand("Off", " 53", "Shutdown"), e2e::pcCommand("Restart", " 52", "Reboot"),
             e2e::pauseCommand("Nap", " 50", 0)});
        s.writeSettings(settings, remote, {"Pause reboot: " + pauseReboot});
    }
    bool waitForCall(const QString& call, rig::milliseconds limit) {
        return rig::waitUntil([&] { return bus.logindCalls().contains(call); }, limit, 50ms);
    }
};

}  // namespace

TEST(Power, ShutdownCountsDownInTheCornerThenAsksLogindToPowerOff) {
    PowerSession p("7");
    p.s.startWitness({QStringLiteral("Evening film")});
    p.s.paintDesktop();
    ASSERT_TRUE(p.s.start());

    const auto pressed = p.s.press("S");
    const auto shown = p.s.waitForHint(5s);
    ASSERT_TRUE(shown) << p.s.programErrors();
    EXPECT_GE(e2e::msBetween(pressed, *shown), 700) << "shown at the first tick, not at once";
    const std::optional<rig::XWindowInfo> window = p.s.hint();
    ASSERT_TRUE(window);
    expectCornerPlace(window->rect);
    const QString shot = p.s.screenshot(QStringLiteral("shutdown-countdown"));
    expectOnlyLetters(shot, window->rect);
    const QString read = rig::readText(p.s.env(), shot, window->rect.adjusted(-10, -10, 10, 10),
                                       shot + QStringLiteral(".crop.png"));
    EXPECT_TRUE(read.contains(QLatin1String("Shut down 7"))) << "OCR read: " << read.toStdString();
    rig::keepScreenshot(shot, QStringLiteral("shutdown-countdown.png"));

    ASSERT_TRUE(p.waitForCall(QStringLiteral("PowerOff False"), 15s)) << p.s.programErrors();
    EXPECT_GE(e2e::msBetween(pressed, e2e::Clock::now()), 6500);
    EXPECT_EQ(p.bus.logindCalls(), QStringList{"PowerOff False"});
}

TEST(Power, ASecondPressCancelsAndTheOtherCommandTakesOver) {
    PowerSession p("2");
    ASSERT_TRUE(p.s.start());

    p.s.press("S");
    ASSERT_TRUE(p.s.waitForHint(5s)) << p.s.programErrors();
    p.s.press("S");  // at 1: the cancel word shows for 3 seconds, then nothing
    std::this_thread::sleep_for(2500ms);
    EXPECT_TRUE(p.s.hint()) << "the notice went early";
    EXPECT_TRUE(p.s.waitForHintGone(3s));
    EXPECT_TRUE(p.bus.logindCalls().isEmpty()) << p.bus.logindCalls().join(", ").toStdString();

    // "Reboot" during a shutdown countdown: the restart runs, the shutdown never.
    p.s.press("S");
    ASSERT_TRUE(p.s.waitForHint(5s));
    p.s.press("R");
    ASSERT_TRUE(p.waitForCall(QStringLiteral("Reboot False"), 10s)) << p.s.programErrors();
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(p.bus.logindCalls(), QStringList{"Reboot False"});
}

// Another command while a countdown runs shows no hint over it: the countdown's
// window is the only one of the program on the screen.
TEST(Power, AnotherCommandLeavesARunningCountdownUncovered) {
    PowerSession p("6");
    ASSERT_TRUE(p.s.start());
    p.s.press("S");
    ASSERT_TRUE(p.s.waitForHint(5s)) << p.s.programErrors();
    const std::optional<rig::XWindowInfo> countdown = p.s.hint();
    ASSERT_TRUE(countdown);
    p.s.press("P");
    const auto end = e2e::Clock::now() + 2500ms;
    QStringList others;
    while (e2e::Clock::now() < end) {
        const std::optional<rig::XWindowInfo> shown = p.s.hint();
        if (shown && shown->id != countdown->id) {
            others << shown->title;
        }
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(others.isEmpty()) << "shown over the count: " << others.first().toStdString();
    EXPECT_TRUE(p.s.hint()) << "the countdown went";
    p.s.press("S");  // cancelled, as its window shows
    EXPECT_TRUE(p.s.waitForHintGone(6s));
    EXPECT_TRUE(p.bus.logindCalls().isEmpty());
}

// A pixel of the countdown's letters, in its left part, where the action word stands
// whatever the number after it.
std::optional<QPoint> letterPixel(const QString& shotPath, const QRect& window) {
    const QImage shot(shotPath);
    for (int x = window.left(); x < window.left() + window.width() / 3; ++x) {
        for (int y = window.top(); y <= window.bottom(); ++y) {
            // Inside a letter: red around it too, so the click lands on the shape.
            if (red(shot.pixelColor(x, y)) && red(shot.pixelColor(x + 1, y)) &&
                red(shot.pixelColor(x, y + 1)) && red(shot.pixelColor(x - 1, y)) &&
                red(shot.pixelColor(x, y - 1))) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

// A countdown started from the tray can always be stopped: by its command once the
// editor shows again (where a press no longer starts one), or by a click on its
// letters. Nothing reaches logind after the pause.
TEST(Power, ACountdownStopsByItsCommandWithTheEditorShownOrByAClick) {
    struct Case {
        const char* name;
        std::function<void(PowerSession&)> cancel;
    };
    const QList<Case> cases = {
        {"its command with the editor shown",
         [](PowerSession& p) {
             ASSERT_TRUE(p.s.restoreFromTray());
             p.s.press("S");
         }},
        {"a click on the window",
         [](PowerSession& p) {
             const std::optional<rig::XWindowInfo> window = p.s.hint();
             ASSERT_TRUE(window);
             const std::optional<QPoint> letter =
                 letterPixel(p.s.screenshot(QStringLiteral("countdown-to-click")), window->rect);
             ASSERT_TRUE(letter);
             // Each tick hides the window for a moment: the click follows a showing.
             p.s.waitForHintGone(1500ms);
             p.s.waitForHint(1500ms);
             rig::User(p.s.env(), p.s.home().workDir()).click(*letter);
         }},
    };
    for (const Case& c : cases) {
        PowerSession p("4");
        ASSERT_TRUE(p.s.start());
        const auto pressed = p.s.press("S");
        ASSERT_TRUE(p.s.waitForHint(5s)) << c.name << p.s.programErrors();
        c.cancel(p);
        // The cancel notice shows for 3 seconds, then the window goes.
        EXPECT_TRUE(p.s.waitForHintGone(6s)) << c.name;
        const auto pauseOver = pressed + 4s + 1500ms;
        std::this_thread::sleep_until(pauseOver);
        EXPECT_TRUE(p.bus.logindCalls().isEmpty())
            << c.name << ": " << p.bus.logindCalls().join(", ").toStdString();
        EXPECT_FALSE(p.s.hint()) << c.name << ": the countdown went on";
    }
}

// A refusal is reported with the system's reason; an answer that does not come in
// time is no refusal: the report says the computer may still shut down.
TEST(Power, ARefusalOrNoAnswerIsReportedWithTheSystemsReasonAndTheWindowHides) {
    struct Case {
        const char* name;
        std::function<bool(rig::SystemBus&)> answer;
        std::string reason, message;
    };
    const QList<Case> cases = {
        {"refused",
         [](rig::SystemBus& bus) {
             return bus.refuse(QStringLiteral("PowerOff"),
                               QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                               QStringLiteral("Permission denied by the test"));
         },
         "Permission denied by the test", "could not be shut down"},
        {"answered too late",
         [](rig::SystemBus& bus) { return bus.delay(QStringLiteral("PowerOff"), 8); },
         "did not answer the request within 5 seconds", "may still shut down"},
    };
    for (const Case& c : cases) {
        PowerSession p("1");
        ASSERT_TRUE(c.answer(p.bus)) << c.name;
        ASSERT_TRUE(p.s.start());
        p.s.press("S");
        ASSERT_TRUE(rig::waitUntil(
            [&] { return p.s.programErrors().find(c.reason) != std::string::npos; }, 15s, 50ms))
            << c.name << ": " << p.s.programErrors();
        EXPECT_NE(p.s.programErrors().find(c.message), std::string::npos)
            << c.name << ": " << p.s.programErrors();
        // The countdown is hidden; a notification of the report may show elsewhere.
        EXPECT_TRUE(rig::waitUntil(
            [&] {
                const std::optional<rig::XWindowInfo> w = p.s.hint();
                return !w || w->rect.x() + w->rect.width() != kScreenWidth - 10;
            },
            2s, 50ms))
            << c.name;
    }
}
