// The tray life as a user meets it: the icon's menu, and the program started again
// while it lives in the tray.
#include <gtest/gtest.h>

#include "session.h"
#include "support/rig/user.h"

using namespace std::chrono_literals;
using e2e::Session;

namespace {

void startInTheTray(Session& s) {
    files::Settings settings;
    settings.loadMinimized = "yes";
    s.writeSettings(settings, QString(), {"Show command: no"});
}

}  // namespace

// Started again (from the menu of the desktop, say), the program does not start a
// second time: the new copy ends at once and silently, and the running one brings
// its window out of the tray, where the user can reach it without the icon.
TEST(TrayLife, ASecondStartBringsTheWindowOutOfTheTray) {
    Session s({.trayHost = true});
    startInTheTray(s);
    ASSERT_TRUE(s.start());
    EXPECT_TRUE(s.x().topLevelsTitled(rig::Quenda::kTitle, true).empty());

    rig::Quenda second(s.home(), s.env());
    const std::optional<int> exitCode = second.process().waitForExit(5s);
    ASSERT_TRUE(exitCode) << "the second copy still runs";
    EXPECT_EQ(*exitCode, 0);
    EXPECT_TRUE(second.process().standardError().isEmpty())
        << second.process().standardError().toStdString();
    EXPECT_TRUE(rig::waitUntil(
        [&] { return !s.x().topLevelsTitled(rig::Quenda::kTitle, true).empty(); }, 5s))
        << s.programErrors();
    EXPECT_TRUE(
        rig::waitUntil([&] { return s.x().dockedTrayIcons(QStringLiteral("quenda")).empty(); }, 5s))
        << "the tray icon goes as the window comes";
    EXPECT_TRUE(s.program().running());
}

// A right click on the icon opens its menu in the interface language, with nothing to
// cancel while nothing runs; its last item, Quit, ends the program.
TEST(TrayLife, TheTrayMenuOffersItsItemsAndQuitEnds) {
    Session s({.trayHost = true});
    startInTheTray(s);
    ASSERT_TRUE(s.start());
    const std::optional<rig::XWindowInfo> menu = s.openTrayMenu();
    ASSERT_TRUE(menu) << s.programErrors();
    rig::settle();
    const QString text = s.readScreen(menu->rect);
    for (const char* item : {"Show Quenda", "Settings", "Receiver test", "Quit"}) {
        EXPECT_TRUE(text.contains(QLatin1String(item))) << item << " not in:\n"
                                                        << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QLatin1String("Cancel"))) << text.toStdString();

    rig::User user(s.env(), s.home().workDir());
    user.click(QPoint(menu->rect.center().x(), menu->rect.bottom() - 10));
    const std::optional<int> exitCode = s.program().waitForExit(5s);
    ASSERT_TRUE(exitCode) << "Quit did not end the program: " << s.programErrors();
    EXPECT_EQ(*exitCode, 0);
}
