// Keys and mouse buttons sent through SendInput, as the witness window receives them.
#include <gtest/gtest.h>

#include "recorders.h"
#include "support/print_qt.h"
#include "witness_process.h"

namespace {

struct InputTest : ::testing::Test {
    WitnessProcess witness{QStringLiteral("Quenda input witness")};
    WindowsPlatform platform{recordedParts()};

    void SetUp() override {
        ASSERT_TRUE(witness.ready());
        platform.raiseWindow(witness.id());
        ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == witness.window(); }));
    }

    // The log from the first line that starts with `first` on, rect lines left out.
    QStringList logFrom(const QString& first) const {
        QStringList lines;
        for (const QString& line : witness.log()) {
            if (!lines.isEmpty() || line.startsWith(first)) {
                if (!line.startsWith(QLatin1String("rect"))) {
                    lines << line;
                }
            }
        }
        return lines;
    }

    // The witness's client coordinates of a point on the screen.
    QString clientPoint(QPoint screen) const {
        POINT p{screen.x(), screen.y()};
        ScreenToClient(witness.window(), &p);
        return QStringLiteral("%1 %2").arg(p.x).arg(p.y);
    }
};

// Virtual-key codes arrive as they are sent: letters, digits, function keys, the
// keys of the extended part marked so (else they would be the numeric pad's), and the
// keys Windows hands over as system keys (Alt).
TEST_F(InputTest, KeysArriveAsTheirVirtualKeyCodes) {
    const int keys[] = {'A', '7', VK_F5, VK_LEFT, VK_NEXT, VK_SPACE, VK_RETURN, VK_MENU};
    QStringList expected;
    for (const int key : keys) {
        platform.keyDown(key);
        platform.keyUp(key);
        const QString extended =
            key == VK_LEFT || key == VK_NEXT ? QStringLiteral(" ext") : QString();
        expected << QStringLiteral("keydown %1").arg(key) + extended
                 << QStringLiteral("keyup %1").arg(key) + extended;
    }
    ASSERT_TRUE(witness.waitForLine(expected.last()));
    EXPECT_EQ(logFrom(QStringLiteral("keydown")), expected);
}

TEST_F(InputTest, ButtonsClickWhereThePointerWasPut) {
    const QPoint target = platform.windowRect(witness.id()).center();
    platform.setCursorPos(target);
    EXPECT_EQ(platform.cursorPos(), target);
    const QString at = clientPoint(target);
    QStringList expected;
    const std::pair<Platform::MouseButton, QString> buttons[] = {
        {Platform::MouseButton::Left, QStringLiteral("l")},
        {Platform::MouseButton::Right, QStringLiteral("r")},
        {Platform::MouseButton::Middle, QStringLiteral("m")}};
    for (const auto& [button, name] : buttons) {
        platform.mouseDown(button);
        platform.mouseUp(button);
        expected << name + QStringLiteral("down ") + at << name + QStringLiteral("up ") + at;
    }
    ASSERT_TRUE(witness.waitForLine(QStringLiteral("mup")));
    EXPECT_EQ(logFrom(QStringLiteral("ldown")), expected);
}

// What is still held at the end goes up: the button first, then the keys, last
// pressed first; what was released already is not released again.
TEST_F(InputTest, ReleaseAllLetsGoOfWhatIsHeldLastFirst) {
    platform.setCursorPos(platform.windowRect(witness.id()).center());
    platform.keyDown(VK_CONTROL);
    platform.keyDown(VK_SHIFT);
    platform.keyDown('B');
    platform.keyUp('B');
    platform.mouseDown(Platform::MouseButton::Left);
    platform.releaseAll();
    ASSERT_TRUE(witness.waitForLine(QStringLiteral("keyup %1").arg(VK_CONTROL)));
    QStringList sequence;
    for (const QString& line : logFrom(QStringLiteral("keydown"))) {
        sequence << line.section(QLatin1Char(' '), 0,
                                 line.startsWith(QLatin1String("key")) ? 1 : 0);
    }
    EXPECT_EQ(sequence, (QStringList{"keydown 17", "keydown 16", "keydown 66", "keyup 66", "ldown",
                                     "lup", "keyup 16", "keyup 17"}));
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
}

}  // namespace
