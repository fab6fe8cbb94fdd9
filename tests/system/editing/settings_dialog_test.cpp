// The settings dialog in the running program: switching the language renames the
// main window's menus at once; the four pages are photographed in English. The
// "?" menu opens the about box.
#include <gtest/gtest.h>

#include <QRect>

#include "x_session.h"

namespace {

// The window's size as xdotool reports it.
QSize windowSize(XSession& x, const QString& window) {
    const QStringList lines = x.xdo({"getwindowgeometry", "--shell", window}).split('\n');
    QSize size;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("WIDTH="))) {
            size.setWidth(line.mid(6).toInt());
        } else if (line.startsWith(QLatin1String("HEIGHT="))) {
            size.setHeight(line.mid(7).toInt());
        }
    }
    return size;
}

// Where things are, from the windows' top-left corners (no frames, built-in font).
constexpr int kMenuBarY = 8;
const QRect kMenuBar(0, 0, 220, 20);
// The language list on the first page: the page area starts under the tab bar.
// Its right part, counted from the dialog's right edge: the pages grow with the texts.
constexpr int kLanguageListFromRight = 100;
constexpr int kLanguageListY = 188;
// The tabs of the four pages with their English captions.
const QPoint kTabs[] = {{42, 20}, {118, 20}, {203, 20}, {276, 20}};

TEST(SettingsDialog, ChosenLanguageRenamesTheMenusAtOnce) {
    XSession x;
    x.writeSettings();  // Russian
    const QString main = x.startQuenda();
    ASSERT_FALSE(main.isEmpty());
    const QPoint origin = x.windowOrigin(main);

    // "Файл" > "Параметры ...": the fourth item.
    x.click(origin + QPoint(15, kMenuBarY));
    x.keys({"Down", "Down", "Down", "Down", "Return"});
    const QString dialog = x.waitWindow(QStringLiteral("^Параметры$"));
    ASSERT_FALSE(dialog.isEmpty());
    const QPoint at = x.windowOrigin(dialog);
    // The Russian pages, to look at: each tab in sight, no label under a field.
    const QSize russian = windowSize(x, dialog);
    x.focus(dialog);
    for (int page = 1; page <= 4; ++page) {
        const QString name = QStringLiteral("settings-russian-%1").arg(page);
        rig::keepScreenshot(x.screenshot(name), name + QStringLiteral(".png"), QRect(at, russian));
        x.keys({"ctrl+Tab"});
    }
    x.click(at + QPoint(russian.width() - kLanguageListFromRight, kLanguageListY));
    x.keys({"ctrl+a"});
    x.type(QStringLiteral("English"));
    x.keys({"Tab"});  // leaving the list applies the name typed
    ASSERT_FALSE(x.waitWindow(QStringLiteral("^Settings$")).isEmpty())
        << "the dialog's caption did not change";

    // Every page in English, for the README, read back by OCR: a caption of each.
    const QStringList pages{"general", "serial-port", "recognition", "other"};
    const QStringList captions{"Interface language", "Receiver device", "Command starts with",
                               "Mouse step with the left button"};
    for (int page = 0; page < pages.size(); ++page) {
        x.click(at + kTabs[page]);
        const QString shot = x.screenshot(QStringLiteral("settings-") + pages[page]);
        const QRect area(at, windowSize(x, dialog));
        EXPECT_TRUE(
            rig::keepScreenshot(shot, QStringLiteral("settings-%1.png").arg(pages[page]), area));
        const QString read =
            rig::readText(x.environment(), shot, area, shot + QStringLiteral(".crop.png"))
                .simplified();
        EXPECT_TRUE(read.contains(captions[page])) << "OCR read: " << read.toStdString();
    }

    // The menus of the main window changed while the dialog is still open.
    const QString menus = x.readScreen(kMenuBar.translated(origin));
    EXPECT_TRUE(menus.contains(QStringLiteral("File"))) << menus.toStdString();
    EXPECT_TRUE(menus.contains(QStringLiteral("Tools"))) << menus.toStdString();

    x.focus(dialog);
    x.keys({"Escape"});  // the close box's way: the port opens again, the texts stay
    EXPECT_TRUE(x.waitWindowGone(QStringLiteral("^Settings$")));
    const QString after = x.readScreen(kMenuBar.translated(origin));
    EXPECT_TRUE(after.contains(QStringLiteral("File"))) << after.toStdString();

    // "?" > "About ...", two menus to the right of "File", opens the about box.
    x.click(origin + QPoint(15, kMenuBarY));
    x.keys({"Right", "Right", "Down", "Return"});
    const QString about = x.waitWindow(QStringLiteral("^About"));
    ASSERT_FALSE(about.isEmpty()) << "the about box did not open";
    x.keys({"Escape"});
    EXPECT_TRUE(x.waitWindowGone(QStringLiteral("^About")));
    // The language taken is an unsaved setting: saved, closing asks nothing.
    x.focus(main);
    x.keys({"ctrl+s"});
    EXPECT_TRUE(x.quitQuenda());
}

}  // namespace
