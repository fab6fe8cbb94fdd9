// Finding, listing and commanding top-level windows, on witness windows.
#include <gtest/gtest.h>

#include "platform/window_captions.h"
#include "platform/windows/win_windows.h"
#include "recorders.h"
#include "support/print_qt.h"
#include "witness_process.h"

namespace {

// A caption longer than the list gives, whose 127th character lies outside the first
// plane (two UTF-16 units, of which a cut by units would keep one).
QString longCaption() {
    return QStringLiteral("Quenda witness ") + QString(111, QLatin1Char('x')) +
           QString::fromUtf8("\xF0\x9F\x8E\xB5") + QStringLiteral(" tail");
}

struct WindowsTest : ::testing::Test {
    WitnessProcess first{longCaption()};
    WitnessProcess second{QStringLiteral("Quenda witness two")};
    WindowsPlatform platform{recordedParts()};

    void SetUp() override { ASSERT_TRUE(first.ready() && second.ready()); }

    // Where each caption stands in the list, top first.
    std::pair<qsizetype, qsizetype> places() {
        const QStringList captions = platform.windowCaptions();
        return {captions.indexOf(WindowCaptions::cut(longCaption())),
                captions.indexOf(QStringLiteral("Quenda witness two"))};
    }
};

TEST_F(WindowsTest, FindsByTheExactCaptionOnly) {
    EXPECT_EQ(platform.findWindow(longCaption()), first.id());
    EXPECT_EQ(platform.findWindow(QStringLiteral("Quenda witness two")), second.id());
    // FindWindowW itself would take these.
    EXPECT_EQ(platform.findWindow(QStringLiteral("QUENDA WITNESS TWO")), 0u);
    EXPECT_EQ(platform.findWindow(QStringLiteral("Quenda witness")), 0u);
    EXPECT_EQ(platform.findWindow(QString()), 0u);
}

// Visible captions come top first, cut to 127 characters, a hidden window's left out.
TEST_F(WindowsTest, ListsVisibleCaptionsInZOrderCut) {
    const QString cut = WindowCaptions::cut(longCaption());
    EXPECT_EQ(cut, QStringLiteral("Quenda witness ") + QString(111, QLatin1Char('x')) +
                       QString::fromUtf8("\xF0\x9F\x8E\xB5"));
    platform.raiseWindow(first.id());
    ASSERT_TRUE(waitUntil([&] { return places().first >= 0 && places().first < places().second; }))
        << platform.windowCaptions();
    platform.raiseWindow(second.id());
    EXPECT_TRUE(waitUntil([&] { return places().second >= 0 && places().second < places().first; }))
        << platform.windowCaptions();
    ShowWindow(second.window(), SW_HIDE);
    EXPECT_TRUE(waitUntil([&] { return places().second < 0; })) << platform.windowCaptions();
}

TEST_F(WindowsTest, MinimisesMaximisesAndTellsTheRectangle) {
    const QRect rect = platform.windowRect(first.id());
    RECT r{};
    GetWindowRect(first.window(), &r);
    EXPECT_EQ(rect, QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
    // The witness logs its own rectangle: left, top, right, bottom.
    EXPECT_TRUE(first.waitForLine(QStringLiteral("rect %1 %2 %3 %4")
                                      .arg(rect.left())
                                      .arg(rect.top())
                                      .arg(rect.right() + 1)
                                      .arg(rect.bottom() + 1)));

    platform.minimizeWindow(first.id());
    EXPECT_TRUE(waitUntil([&] { return IsIconic(first.window()) != FALSE; }));
    platform.maximizeWindow(first.id());
    EXPECT_TRUE(waitUntil([&] { return IsZoomed(first.window()) && !IsIconic(first.window()); }));
    EXPECT_TRUE(waitUntil([&] { return platform.windowRect(first.id()).width() > rect.width(); }));
    // Raising leaves a minimised window minimised.
    platform.minimizeWindow(second.id());
    ASSERT_TRUE(waitUntil([&] { return IsIconic(second.window()) != FALSE; }));
    platform.raiseWindow(second.id());
    EXPECT_TRUE(IsIconic(second.window()));
}

TEST_F(WindowsTest, ClosingEndsTheWitness) {
    platform.closeWindow(second.id());
    EXPECT_TRUE(second.waitForLine(QStringLiteral("close")));
    EXPECT_TRUE(second.waitForExit());
    EXPECT_EQ(platform.findWindow(QStringLiteral("Quenda witness two")), 0u);
    // A window that is gone is left alone.
    EXPECT_EQ(platform.windowRect(second.id()), QRect());
    platform.closeWindow(second.id());
    platform.minimizeWindow(0);
    EXPECT_TRUE(IsWindow(first.window()));
}

}  // namespace
