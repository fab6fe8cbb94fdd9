#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include "actions/countdown_windows.h"
#include "core/text_file.h"
#include "editor/command_runner.h"
#include "editor/command_tree.h"
#include "editor/name_dialogs.h"
#include "editor/property_panel.h"
#include "reception/test_window.h"
#include "reception/tutoring_dialog.h"
#include "settings/language_table.h"
#include "settings_fixture.h"

namespace {

using LanguageTest = SettingsTest;

QStringList items(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        out << list->itemText(i);
    }
    return out;
}

// The English file reaches every window at creation: menus, the property panel and
// its lists, the dialogs, the delete question and the program's messages.
TEST_F(LanguageTest, EnglishFileReachesEveryWindowAtCreation) {
    startWithLanguage(QStringLiteral("English"));
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
    EXPECT_EQ(widget<QMenu>(*form, "Nfile")->title(), QStringLiteral("&File"));
    EXPECT_EQ(widget<QAction>(*form, "NParam")->text(), QStringLiteral("Settings ..."));
    EXPECT_EQ(widget<QAction>(*form, "Nexit")->text(), QStringLiteral("Exit"));
    EXPECT_EQ(widget<QAction>(*form, "Nnco")->text(), widget<QAction>(*form, "N2")->text());
    EXPECT_EQ(widget<QMenu>(*form, "Npom")->title(), QStringLiteral("?"));  // no key names it
    EXPECT_EQ(widget<QAction>(*form, "TrayShow")->text(), QStringLiteral("Show Quenda"));
    EXPECT_EQ(widget<QAction>(*form, "TrayQuit")->text(), QStringLiteral("Quit"));
    TPropertyPanel* pane = panel();
    EXPECT_EQ(items(widget<QComboBox>(*pane, "ComboBox1")).size(), 6);
    EXPECT_EQ(widget<QComboBox>(*pane, "ComboBox1")->itemText(2), QStringLiteral("Key control"));
    EXPECT_EQ(items(widget<QComboBox>(*pane, "ComboBox10")).size(), 19);
    EXPECT_EQ(widget<QLabel>(*pane, "LabelSec")->text(), QStringLiteral("sec."));
    EXPECT_EQ(widget<QLabel>(*pane, "LabelPause")->text(), QStringLiteral("Pause:"));
    EXPECT_EQ(widget<QPushButton>(*widget<TNewCommandF>(*form, "TNewCommandF"), "Button2")->text(),
              QStringLiteral("Cancel"));
    EXPECT_EQ(form->runner()->TestF()->windowTitle(), QStringLiteral("Receiver test"));
    EXPECT_EQ(widget<QPushButton>(*form->runner()->tutoringF(), "Button2")->text(),
              QStringLiteral("Accept"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Settings"));
    dialog->buildControls();  // its pages come when it first opens, in the language in effect
    EXPECT_EQ(widget<QTabWidget>(*dialog, "PageControl1")->tabText(1),
              QStringLiteral("Serial port"));
    EXPECT_EQ(widget<QGroupBox>(*dialog, "GroupBox2")->title(), QStringLiteral("Configuration"));
    EXPECT_EQ(widget<QLabel>(*dialog, "LabelDevice")->text(), QStringLiteral("Receiver device:"));
    // Within its page, the note that the recognition settings are for serial bytes.
    const QLabel* serialOnly = widget<QLabel>(*dialog, "Label20");
    EXPECT_EQ(serialOnly->text(),
              QStringLiteral("Start symbol and filters: serial port bytes only"));
    EXPECT_LE(serialOnly->geometry().right(), widget<QGroupBox>(*dialog, "GroupBox4")->width());
    EXPECT_EQ(widget<QCheckBox>(*dialog, "CheckBox1")->text(),
              QStringLiteral("Start with the desktop session"));
    EXPECT_EQ(state.messages.text(Messages::Id::DeleteTitle), QStringLiteral("Delete"));
    // The unsaved-changes question is asked in the messages' words (Cancel: it stays).
    state.changed = true;
    form->close();
    const QStringList unsaved = prompts.texts(ScriptedPrompts::Kind::Unsaved);
    ASSERT_EQ(unsaved.size(), 1);
    EXPECT_EQ(unsaved[0], state.messages.text(Messages::Id::UnsavedChanges));
    EXPECT_FALSE(unsaved[0].isEmpty());
    state.changed = false;

    // The about box: its caption from the file, its version the program's own.
    about->prepare(*form);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About ..."));
    EXPECT_EQ(widget<QLabel>(*about, "Label6")->text(), QStringLiteral("Version " QUENDA_VERSION));
    EXPECT_EQ(widget<QLabel>(*about, "Label4")->text(),
              state.messages.text(Messages::Id::AboutDescription));
    EXPECT_EQ(about->size(), QSize(231, 185));
}

// Picking a language applies it at once; typing applies only a complete name, so a
// missing file is reported once, naming where it was looked for.
TEST_F(LanguageTest, ChangingTheLanguageListAppliesCompleteNamesOnly) {
    startWithLanguage(QStringLiteral("English"));
    dialog->buildControls();
    tree()->selectIndex(Remote::kMouse);
    ASSERT_TRUE(form->ShowProperties());
    const int shownType = widget<QComboBox>(*panel(), "ComboBox1")->currentIndex();
    ASSERT_GE(shownType, 0);

    pick(widget<QComboBox>(*dialog, "ComboBox1"), QStringLiteral("Russian"));
    EXPECT_EQ(state.settings.language, QStringLiteral("Russian"));
    EXPECT_EQ(widget<QMenu>(*form, "Nfile")->title(), QStringLiteral("&Файл"));
    EXPECT_EQ(widget<QComboBox>(*panel(), "ComboBox1")->itemText(3),
              QStringLiteral("Управление мышью"));
    EXPECT_EQ(widget<QComboBox>(*panel(), "ComboBox1")->currentIndex(), shownType);
    EXPECT_EQ(widget<QCheckBox>(*dialog, "CheckBox1")->text(),
              QStringLiteral("Загружать при запуске сеанса"));

    // The countdown windows take the new, longer words and still have room for the
    // seconds.
    const std::pair<TWordWindow*, const char*> countdowns[] = {
        {form->runner()->RebootF(), "LabelRebootLNG"},
        {form->runner()->ShutDownF(), "LabelShutDownLNG"}};
    for (const auto& [window, sizingName] : countdowns) {
        const QLabel* sizing = widget<QLabel>(*window, sizingName);
        EXPECT_EQ(sizing->text(), window->word() + QStringLiteral(" 9999"));
        EXPECT_EQ(window->size(), sizing->size());
        EXPECT_GE(window->width(), QFontMetrics(sizing->font()).horizontalAdvance(sizing->text()));
    }

    QLineEdit* typed = widget<QComboBox>(*dialog, "ComboBox1")->lineEdit();
    typed->clear();
    QTest::keyClicks(typed, QStringLiteral("Klingon"));
    EXPECT_EQ(state.settings.language, QStringLiteral("Klingon"));
    EXPECT_TRUE(errors.messages.isEmpty());
    Q_EMIT typed->editingFinished();
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains(path(QStringLiteral("Lng/Klingon.lng"))))
        << errors.messages[0].toStdString();
    Q_EMIT typed->editingFinished();  // leaving the list again: the same name, no new report
    EXPECT_EQ(errors.messages.size(), 1);
    EXPECT_EQ(widget<QMenu>(*form, "Nfile")->title(), QStringLiteral("&Файл"));
}

// Enter in the language list applies the name typed and leaves the dialog open; "Other"
// picks a language file of the language folder, whose name becomes the language, and
// refuses one elsewhere or a cancelled pick, keeping the language in effect.
TEST_F(LanguageTest, EnterChoosesTheLanguageAndOtherPicksAFile) {
    startWithLanguage(QStringLiteral("Russian"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Lng"))));
    for (const char* name : {"Lng/Pirate.lng", "Pirate.lng"}) {
        QFile file(path(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Menu.File: Arr\r\n");
    }
    QComboBox* list = nullptr;
    openDialog(
        [&](TPropertiesF& d) {
            d.show();
            list = widget<QComboBox>(d, "ComboBox1");
            list->lineEdit()->clear();
            QTest::keyClicks(list->lineEdit(), QStringLiteral("English"));
            QTest::keyClick(list->lineEdit(), Qt::Key_Return);
            EXPECT_TRUE(d.isVisible()) << "Enter pressed OK";
            EXPECT_EQ(widget<QMenu>(*form, "Nfile")->title(), QStringLiteral("&File"));

            const QString none;
            for (const QString& picked : {path(QStringLiteral("Pirate.lng")), none}) {
                prompts.openName = picked;
                pick(list, QStringLiteral("Other"));
                EXPECT_EQ(list->currentText(), QStringLiteral("English"));
                EXPECT_EQ(state.settings.language, QStringLiteral("English"));
            }
            ASSERT_EQ(prompts.count(ScriptedPrompts::Kind::OpenFile), 2);
            EXPECT_EQ(prompts.asked.back().text, QStringLiteral("*.lng"));
            EXPECT_EQ(QDir(prompts.asked.back().folder), QDir(path(QStringLiteral("Lng"))));
            ASSERT_EQ(errors.messages.size(), 1);
            EXPECT_TRUE(errors.messages[0].contains(path(QStringLiteral("Lng"))))
                << errors.messages[0].toStdString();

            prompts.openName = path(QStringLiteral("Lng/Pirate.lng"));
            pick(list, QStringLiteral("Other"));
            EXPECT_EQ(list->currentText(), QStringLiteral("Pirate"));
            EXPECT_EQ(state.settings.language, QStringLiteral("Pirate"));
            EXPECT_EQ(widget<QMenu>(*form, "Nfile")->title(), QStringLiteral("Arr"));
        },
        false);
    EXPECT_EQ(errors.messages.size(), 1) << errors.messages.join('\n').toStdString();
    EXPECT_EQ(state.settings.language, QStringLiteral("Pirate"));
}

// Only the windows registered with a program's appearance take its language and
// font: another program's windows beside it keep theirs, and a registered window
// that is gone is passed over.
TEST_F(LanguageTest, OnlyRegisteredWindowsTakeTheLanguageAndTheFont) {
    startWithLanguage(QStringLiteral("Russian"));
    TAboutF otherAbout(state, nullptr);
    TTimerF otherTimer;
    const QFont otherFont = widget<QLabel>(otherTimer, "LabelWH")->font();
    auto* gone = new TTimerF;
    appearance->registerWindow(gone);
    delete gone;

    state.settings.language = QStringLiteral("English");
    ASSERT_TRUE(appearance->applyLanguage());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About ..."));
    EXPECT_EQ(otherAbout.windowTitle(), QStringLiteral("О программе ..."));

    state.settings.fontSize = QString::number(otherFont.pointSize() + 20);
    ASSERT_TRUE(appearance->applyOverlayFont());
    EXPECT_EQ(widget<QLabel>(*form->runner()->TimerF(), "LabelWH")->font().pointSize(),
              otherFont.pointSize() + 20);
    EXPECT_EQ(widget<QLabel>(otherTimer, "LabelWH")->font(), otherFont);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
}

// A file in the language folder wins over the built-in copy; a list it has no line
// for keeps its items, the others are refilled in file order.
TEST_F(LanguageTest, UserFileWithSomeListsOnly) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Lng")));
    QFile file(path(QStringLiteral("Lng/English.lng")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Windows-1251 without a byte-order mark: "Файл" in the old files' encoding.
    file.write(
        "Menu.File: \xD4\xE0\xE9\xEB\r\n"
        "PanCustomizationCB5.1.Caption: Reboot\r\n"
        "PanCustomizationCB5.0.Caption: Power off\r\n");
    file.close();
    startWithLanguage(QStringLiteral("English"));
    EXPECT_EQ(widget<QMenu>(*form, "Nfile")->title(),
              QStringLiteral("Файл"));  // no "&": the file's own text
    EXPECT_EQ(items(widget<QComboBox>(*panel(), "ComboBox9")),
              (QStringList{"Reboot", "Power off"}));
    EXPECT_EQ(items(widget<QComboBox>(*panel(), "ComboBox1")).size(), 6);
    EXPECT_EQ(widget<QAction>(*form, "NParam")->text(), QStringLiteral("Параметры ..."));
}

// A missing file at start-up is reported by its path; the creation goes on, so the
// controls show the settings, not their design texts.
TEST_F(LanguageTest, MissingFileAtCreationStillLoadsTheControls) {
    startWithLanguage(QStringLiteral("Other"));
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains(path(QStringLiteral("Lng/Other.lng"))));
    dialog->buildControls();
    EXPECT_EQ(widget<QComboBox>(*dialog, "ComboBox1")->currentText(), QStringLiteral("Other"));
    EXPECT_EQ(widget<QLineEdit>(*dialog, "Edit1")->text(), QStringLiteral("120"));
    EXPECT_EQ(items(widget<QComboBox>(*panel(), "ComboBox2")).size(), 7);
    EXPECT_EQ(widget<QMenu>(*form, "Nfile")->title(), QStringLiteral("&Файл"));

    // A file too long to read is there: it is named with that reason, not as missing.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Lng")));
    QFile big(path(QStringLiteral("Lng/Big.lng")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(TextFile::kMaxBytes + 1));
    big.close();
    errors.messages.clear();
    state.settings.language = QStringLiteral("Big");
    EXPECT_FALSE(appearance->applyLanguage());
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains(QStringLiteral("are refused")))
        << errors.messages[0].toStdString();
}

// The start-up's port message waits for the language the start applies,
// so it names the menu path as the menus read; reasons in later messages follow a
// language picked afterwards.
TEST_F(LanguageTest, PortMessagesSpeakTheLanguageInEffect) {
    writeCommandFile(QStringLiteral("remote.pci"), Remote::kHeader, Remote::commands());
    writeSettings(path(QStringLiteral("remote.pci")));
    setSetting(QStringLiteral("Language: Russian"), QStringLiteral("Language: English"));
    const QString missing = path(QStringLiteral("no-such-port"));
    setSetting(pty.devicePath(), missing);
    start();
    createDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.messages.isEmpty(); }, 3000));
    // The device is missing: it is looked for, and the message says so.
    EXPECT_EQ(errors.messages,
              QStringList{missing + QStringLiteral(": No such file or directory\nThe receiver's "
                                                   "port did not open. Choose the receiver's port "
                                                   "in File \u25B8 Settings ....\nThe program "
                                                   "looks for %1 every 2 seconds until it is "
                                                   "there.")
                                        .arg(missing)});

    dialog->buildControls();
    pick(widget<QComboBox>(*dialog, "ComboBox1"), QStringLiteral("Russian"));
    openDialog([](TPropertiesF&) {}, false);
    ASSERT_EQ(errors.messages.size(), 2);
    EXPECT_TRUE(errors.messages[1].endsWith(
        QStringLiteral("Программа ищет %1 каждые 2 с., пока устройство не появится.").arg(missing)))
        << errors.messages[1].toStdString();
}

}  // namespace

namespace {

// A language file whose every text is as long as its key allows, of Russian words.
void writeLongestTexts(const QString& path) {
    const QString words = QStringLiteral("Показывать команды при нажатии кнопки пульта ");
    QByteArray text = "\xEF\xBB\xBF";
    for (const LanguageTable::Entry& entry : LanguageTable::entries()) {
        const QString long_ = words.repeated(entry.maxLength / words.size() + 1);
        text += (entry.key + QLatin1Char(' ') + long_.left(entry.maxLength - 1) + QLatin1Char('X') +
                 QStringLiteral("\r\n"))
                    .toUtf8();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Every tab in sight, no scroll buttons; on each page every text whole and no two
// controls on top of each other, all inside their frame.
void expectFits(TPropertiesF& d, bool wholeTabTexts) {
    auto* tabs = widget<QTabWidget>(d, "PageControl1");
    const QTabBar* bar = tabs->tabBar();
    EXPECT_FALSE(bar->usesScrollButtons());
    EXPECT_TRUE(d.rect().contains(tabs->geometry()));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << "tab " << i;
        if (wholeTabTexts) {
            // Qt cuts a text short when its tab is narrower than the text and the padding.
            const int whole = bar->fontMetrics().horizontalAdvance(bar->tabText(i)) +
                              bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            EXPECT_GE(bar->tabRect(i).width(), whole) << "tab " << i;
        }
        QWidget* page = tabs->widget(i);
        auto* frame = page->findChild<QGroupBox*>();
        ASSERT_TRUE(frame);
        EXPECT_TRUE(page->rect().contains(frame->geometry())) << "page " << i;
        const QList<QWidget*> parts = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* part : parts) {
            const std::string name = part->objectName().toStdString();
            EXPECT_TRUE(frame->rect().contains(part->geometry())) << name;
            if (auto* label = qobject_cast<QLabel*>(part)) {
                EXPECT_TRUE(label->wordWrap()) << name;
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name;
            } else if (auto* box = qobject_cast<QCheckBox*>(part)) {
                EXPECT_GE(box->width(), box->sizeHint().width()) << name;
            }
            for (QWidget* other : parts) {
                EXPECT_TRUE(other == part || !other->geometry().intersects(part->geometry()))
                    << name << " and " << other->objectName().toStdString();
            }
        }
    }
    for (QPushButton* button : d.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(d.rect().contains(button->geometry()));
        EXPECT_FALSE(button->geometry().intersects(tabs->geometry()));
    }
}

}  // namespace

// The settings dialog holds its texts in both languages and at the longest texts
// the language keys allow: the pages and the dialog grow where a text needs room.
TEST_F(LanguageTest, SettingsDialogFitsItsTextsInEveryLanguage) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Lng")));
    writeLongestTexts(path(QStringLiteral("Lng/Longest.lng")));
    startWithLanguage(QStringLiteral("Longest"));
    dialog->buildControls();
    dialog->show();  // the tabs take their places once shown
    {
        SCOPED_TRACE("pages built in the language in effect");
        expectFits(*dialog, false);
    }
    for (const QString& language : {QStringLiteral("Russian"), QStringLiteral("English"),
                                    QStringLiteral("Longest"), QStringLiteral("Russian")}) {
        SCOPED_TRACE(language.toStdString());
        auto* list = widget<QComboBox>(*dialog, "ComboBox1");
        list->setEditText(language);
        dialog->ComboBox1Change();
        QCoreApplication::processEvents();
        ASSERT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
        expectFits(*dialog, language != QStringLiteral("Longest"));
        if (language == QStringLiteral("Longest")) {
            EXPECT_EQ(widget<QCheckBox>(*dialog, "CheckBox4")->text().size(), 75);
        }
    }
}
