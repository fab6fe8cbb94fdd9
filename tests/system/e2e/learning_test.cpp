// Teaching a command its code the way a user does: select it, open the learning
// dialog, press "Start over", press the remote's button five times, "Accept", save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QFile>
#include <QImage>
#include <functional>
#include <optional>
#include <thread>

#include "session.h"
#include "support/rig/ir_receivers.h"

using namespace std::chrono_literals;
using e2e::Session;

namespace {

// Where things are, from the top-left corner of the window's client area (no
// window manager, the built-in font): the tree's rows, the dialog's panels and
// buttons.
constexpr int kTreeX = 60;
constexpr int kHeaderRowY = 28;
constexpr int kRowHeight = 18;
QPoint panelCentre(int panel) {
    return {12 + panel * 57 + 24, 32 + 12};
}

void xdotool(Session& s, const QStringList& args) {
    const rig::CommandResult r = rig::runCommand(QStringList{"xdotool"} + args, s.env());
    EXPECT_TRUE(r.ok()) << r.err.toStdString();
}

void click(Session& s, QPoint at, int button = 1) {
    xdotool(s, {"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                QString::number(button)});
    std::this_thread::sleep_for(250ms);
}

// Right-clicks `at` and waits for the context menu: keys sent before it is up would
// go to the tree instead.
void openContextMenu(Session& s, QPoint at) {
    click(s, at, 3);
    EXPECT_TRUE(rig::waitUntil([&] { return s.hint().has_value(); }, 10s)) << "no context menu";
}

std::optional<rig::XWindowInfo> shownDialog(Session& s, const QString& title,
                                            rig::milliseconds limit) {
    std::optional<rig::XWindowInfo> found;
    rig::waitUntil(
        [&] {
            const auto shown = s.x().topLevelsTitled(title, true);
            if (!shown.empty()) {
                found = shown.front();
            }
            return found.has_value();
        },
        limit);
    return found;
}

std::optional<rig::XWindowInfo> learningDialog(Session& s, rig::milliseconds limit) {
    return shownDialog(s, QStringLiteral("Learn ..."), limit);
}

// Every dialog opens by the one rule, on whole windows (frames included, where a
// window manager draws them): centred over the main window, 20 pixels lower. (The
// rig's window manager centres dialogs on the screen by itself, so these checks run
// without one.)
void expectPlacedOverMainWindow(Session& s, const rig::XWindowInfo& dialog) {
    const auto whole = [&](std::uint64_t id) { return s.x().window(s.x().frameOf(id)).rect; };
    const QRect main = whole(s.mainWindow().id);
    const QRect d = whole(dialog.id);
    EXPECT_EQ(d.topLeft(), QPoint(main.x() + (main.width() - d.width()) / 2,
                                  main.y() + (main.height() - d.height()) / 2 + 20))
        << dialog.title.toStdString() << ": main window " << main.x() << "," << main.y() << " "
        << main.width() << "x" << main.height() << ", dialog " << d.width() << "x" << d.height();
}

// Read as the user reads it: the part of the screen, through OCR, blanks collapsed.
QString readArea(Session& s, const QRect& area, const QString& name) {
    const QString shot = s.screenshot(name);
    return rig::readText(s.env(), shot, area, shot + QStringLiteral(".crop.png")).simplified();
}

// Waits until OCR finds `wanted` in the area; what it read last.
QString waitForText(Session& s, const QRect& area, const QString& wanted) {
    QString read;
    int attempt = 0;
    rig::waitUntil(
        [&] {
            read = readArea(s, area, QStringLiteral("read-%1").arg(++attempt));
            return read.contains(wanted, Qt::CaseInsensitive);
        },
        6s, 300ms);
    return read;
}

// The dialog's buttons stand 15 pixels above its bottom edge, 27 high.
QPoint buttonAt(const QRect& dialog, int left) {
    return {dialog.x() + left + 44, dialog.bottom() + 1 - 15 - 14};
}

}  // namespace

// In English, as a new user meets it: the status bar says where the remote works, F2
// and Delete reach renaming and deleting, and the learning dialog says what to do,
// counts the presses and, before "Accept", names the command that has the code
// already. Through each kind of receiver: a serial receiver's bytes, lircd's press and
// a kernel input device's report (a pipe of its records: this machine has no such
// device).
TEST(Learning, FivePressesTeachTheSelectedCommandItsCodeAndSaveKeepsIt) {
    enum class Receiver { Serial, Lircd, InputEvents };
    for (const Receiver receiver : {Receiver::Serial, Receiver::Lircd, Receiver::InputEvents}) {
        SCOPED_TRACE(int(receiver));
        Session s(rig::DesktopOptions{});
        std::optional<rig::Lircd> lircd;
        std::optional<rig::InputEventPipe> pipe;
        QList<QByteArray> lines;
        std::function<void()> press = [&] { s.press("ABC"); };
        QByteArray code = " 41 42 43";
        if (receiver == Receiver::Lircd) {
            lircd.emplace(s.home(), rig::kTvRemote);
            lines << "Com Device: " + lircd->socket().toUtf8();
            press = [&] { EXPECT_TRUE(lircd->simulate("00000000000010ef", 0, "KEY_OK", "tv")); };
            code = " tv:KEY_OK";
        } else if (receiver == Receiver::InputEvents) {
            pipe.emplace(s.home().work(QStringLiteral("event-ir")));
            lines << "Com Device: evdev:" + pipe->path().toUtf8();
            press = [&, at = std::int64_t(0)]() mutable {
                EXPECT_TRUE(pipe->frame(0x10ef, 1, at += 1000));
            };
            code = " S10EF";
        }
        files::Settings settings;
        settings.loadMinimized = "no";
        const QString remote =
            s.writeCommandFile("remote.pci", "Study remote",
                               {e2e::openCommand("Keep", " 4B", "/usr/bin/true"),
                                e2e::openCommand("Mute", code, "/usr/bin/true"),
                                e2e::openCommand("Learn me", "", "/usr/bin/true")});
        s.writeSettings(settings, remote, lines);
        ASSERT_TRUE(s.start());
        const QRect main = s.mainWindow().rect;
        const QRect statusBar(main.x(), main.bottom() - 19, main.width(), 20);
        const QString told = waitForText(s, statusBar, QStringLiteral("only while Quenda is in"));
        EXPECT_TRUE(told.contains(QStringLiteral("in the tray"), Qt::CaseInsensitive))
            << "OCR read: " << told.toStdString();

        // The third command; F2 asks its new name, Delete asks whether to delete it.
        const QPoint row = main.topLeft() + QPoint(kTreeX, kHeaderRowY + 3 * kRowHeight);
        click(s, row);
        if (receiver == Receiver::Serial) {
            rig::keepScreenshot(s.screenshot(QStringLiteral("main-window")),
                                QStringLiteral("main-window.png"), main);
        }
        for (const auto& [key, title] :
             {std::pair{"F2", "Rename"}, std::pair{"Delete", "Delete"}}) {
            xdotool(s, {"key", QLatin1String(key)});
            ASSERT_TRUE(shownDialog(s, QLatin1String(title), 5s)) << key;
            xdotool(s, {"key", "Escape"});
            ASSERT_TRUE(rig::waitUntil(
                [&] { return s.x().topLevelsTitled(QLatin1String(title), true).empty(); }, 3s))
                << key;
        }

        // "Learn ..." from its context menu.
        openContextMenu(s, row);
        xdotool(s, {"key", "--delay", "60", "Down", "Down", "Return"});
        const std::optional<rig::XWindowInfo> dialog = learningDialog(s, 5s);
        ASSERT_TRUE(dialog) << s.programErrors();
        expectPlacedOverMainWindow(s, *dialog);
        const QRect d = dialog->rect;
        const QString howTo = waitForText(s, d, QStringLiteral("5 times"));
        EXPECT_TRUE(
            howTo.contains(QStringLiteral("Press \"Start over\", then the remote's button")))
            << "OCR read: " << howTo.toStdString();

        click(s, buttonAt(d, 12));  // "Start over"
        const auto pressButton = [&] {
            press();
            std::this_thread::sleep_for(350ms);  // more than the 100 ms of one pass
        };
        for (int i = 0; i < 3; ++i) {
            pressButton();
        }
        // Half way: three green panels, two red, and the count.
        const QString shot = s.screenshot(QStringLiteral("learning"));
        const QImage image(shot);
        ASSERT_FALSE(image.isNull());
        for (int panel = 0; panel < 5; ++panel) {
            const QColor expected = panel < 3 ? QColor(0, 255, 0) : QColor(255, 0, 0);
            EXPECT_EQ(image.pixelColor(d.topLeft() + panelCentre(panel)), expected)
                << "panel " << panel + 1;
        }
        const QString counted = waitForText(s, d, QStringLiteral("3 of 5"));
        EXPECT_TRUE(counted.contains(QStringLiteral("Received 3 of 5 presses")))
            << "OCR read: " << counted.toStdString();
        if (receiver == Receiver::Serial) {
            rig::keepScreenshot(s.screenshot(QStringLiteral("learning-half-way")),
                                QStringLiteral("learning-dialog.png"), main.united(d));
        }

        pressButton();
        pressButton();
        const QString warned = waitForText(s, d, QStringLiteral("already runs"));
        EXPECT_TRUE(warned.contains(QStringLiteral("This code already runs \"Mute\"")))
            << "OCR read: " << warned.toStdString();
        if (receiver == Receiver::Serial) {
            rig::keepScreenshot(s.screenshot(QStringLiteral("learning-warns")),
                                QStringLiteral("learning-warning.png"), main.united(d));
        }
        click(s, buttonAt(d, 108));  // "Accept": two commands may share a button
        ASSERT_TRUE(rig::waitUntil(
            [&] { return s.x().topLevelsTitled(QStringLiteral("Learn ..."), true).empty(); }, 3s))
            << "the dialog is still open: \"Accept\" was not enabled";
        rig::pressKeys(s.env(), s.mainWindow().id, QStringLiteral("ctrl+s"));
        const QByteArray learned = "\r\nName: Learn me\r\nCode: " + code + "\r\n";
        EXPECT_TRUE(rig::waitUntil([&] { return rig::readFile(remote).contains(learned); }, 5s))
            << rig::readFile(remote).toStdString();
        EXPECT_TRUE(rig::readFile(remote).contains("\r\nName: Keep\r\nCode:  4B\r\n"));
    }
}

namespace {

// The second test keeps the Russian interface: the dialog's Russian title.
std::optional<rig::XWindowInfo> russianLearningDialog(Session& s, rig::milliseconds limit) {
    return shownDialog(s, QStringLiteral("Обучение ..."), limit);
}

}  // namespace

// A code that loads another command file while the dialog is open takes the
// command being taught away: the dialog closes and nothing is learned into the
// command that now sits in its slot. The new command's dialog, opened first from
// the same menu, shows that the editor's dialogs open by the learning dialog's rule.
TEST(Learning, AnotherCommandFileLoadedMeanwhileClosesTheDialog) {
    Session s(rig::DesktopOptions{});
    files::Settings settings;
    settings.loadMinimized = "no";
    settings.language = "Russian";  // the dialog is found by its Russian title
    const QString other = s.writeCommandFile("other.pci", "Other remote",
                                             {e2e::openCommand("First", "", "/usr/bin/true"),
                                              e2e::openCommand("Second", " 55", "/usr/bin/true")});
    const QString remote = s.writeCommandFile("remote.pci", "Study remote",
                                              {e2e::openCommand("Switch", " 4B", other.toUtf8()),
                                               e2e::openCommand("Learn me", "", "/usr/bin/true")});
    s.writeSettings(settings, remote);
    ASSERT_TRUE(s.start());
    const QRect main = s.mainWindow().rect;
    const QPoint row = main.topLeft() + QPoint(kTreeX, kHeaderRowY + 2 * kRowHeight);
    click(s, row);
    openContextMenu(s, row);
    xdotool(s, {"key", "--delay", "60", "Down", "Return"});  // "новая команда"
    const auto newCommand = shownDialog(s, QStringLiteral("Новая команда"), 5s);
    ASSERT_TRUE(newCommand) << s.programErrors();
    expectPlacedOverMainWindow(s, *newCommand);
    xdotool(s, {"key", "Escape"});
    ASSERT_TRUE(rig::waitUntil(
        [&] { return s.x().topLevelsTitled(QStringLiteral("Новая команда"), true).empty(); }, 3s));

    openContextMenu(s, row);
    xdotool(s, {"key", "--delay", "60", "Down", "Down", "Return"});
    const auto learning = russianLearningDialog(s, 5s);
    ASSERT_TRUE(learning) << s.programErrors();
    expectPlacedOverMainWindow(s, *learning);

    s.press("K");  // matched as usual while the dialog does not collect
    EXPECT_TRUE(rig::waitUntil(
        [&] { return s.x().topLevelsTitled(QStringLiteral("Обучение ..."), true).empty(); }, 10s))
        << "the dialog stayed open for a command that is gone";
    // Saved (a save puts a new file in place), the other file keeps the codes it had.
    const auto fileId = [&] {
        struct stat st = {};
        return ::stat(QFile::encodeName(other).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t loaded = fileId();
    rig::pressKeys(s.env(), s.mainWindow().id, QStringLiteral("ctrl+s"));
    ASSERT_TRUE(rig::waitUntil([&] { return fileId() != loaded; }, 10s)) << "not saved";
    EXPECT_TRUE(rig::readFile(other).contains("\r\nName: Second\r\nCode:  55\r\n"))
        << rig::readFile(other).toStdString();
}
