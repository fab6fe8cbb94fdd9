// The sleep timer's expiry through the real program: the named command runs when
// the minutes have passed.
#include <gtest/gtest.h>
#include <QFileInfo>
#include <thread>

#include "session.h"

using namespace std::chrono_literals;
using e2e::Session;

// "Timer step: 1": two presses arm one minute, after which the named command runs.
TEST(Timer, TheNamedCommandRunsWhenTheMinutesHavePassed) {
    Session s;
    e2e::writeTimerRemote(s, "1");
    ASSERT_TRUE(s.start());
    s.press("T");
    std::this_thread::sleep_for(500ms);
    s.press("T");
    ASSERT_TRUE(s.waitForHintGone(8s));
    const auto closed = e2e::Clock::now();
    const QString fired = s.home().work(QStringLiteral("fired"));
    std::this_thread::sleep_for(50s);
    EXPECT_FALSE(QFileInfo::exists(fired)) << "ran before its minute";
    ASSERT_TRUE(rig::waitUntil([&] { return QFileInfo::exists(fired); }, 20s, 100ms))
        << s.programErrors();
    EXPECT_GE(e2e::msBetween(closed, e2e::Clock::now()), 55000);
}

// Every hinted command closes the timer window, shown or not. A hint one minute
// before the expiry must not start a new minute, nor one after the last minute tick
// switch the timer off: the named command runs two minutes after the window closed.
TEST(Timer, HintsWithinTheMinutesLeaveTheTimerAsItWasSet) {
    Session s;
    e2e::writeTimerRemote(s, "1");
    ASSERT_TRUE(s.start());
    for (int i = 0; i < 3; ++i) {  // 0, 1, 2 minutes
        s.press("T");
        std::this_thread::sleep_for(500ms);
    }
    ASSERT_TRUE(s.waitForHintGone(8s));
    const auto closed = e2e::Clock::now();
    const QString fired = s.home().work(QStringLiteral("fired"));
    std::optional<e2e::Clock::time_point> firedAt;
    const auto firedBy = [&](std::chrono::seconds mark) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(closed + mark -
                                                                                e2e::Clock::now());
        if (rig::waitUntil([&] { return QFileInfo::exists(fired); }, left, 100ms)) {
            firedAt = e2e::Clock::now();
        }
        return firedAt.has_value();
    };
    std::this_thread::sleep_until(closed + 65s);
    s.press("P");  // one minute left
    ASSERT_TRUE(s.waitForHint(5s)) << s.programErrors();
    if (!firedBy(122s)) {
        s.press("P");  // no minute left by the window's count
        firedBy(135s);
    }
    ASSERT_TRUE(firedAt) << "the timer never fired " << s.programErrors();
    const double ms = e2e::msBetween(closed, *firedAt);
    EXPECT_GE(ms, 115000);
    EXPECT_LT(ms, 124000) << "the hint started the timer's last minute anew";
}
