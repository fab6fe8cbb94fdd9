#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <cerrno>
#include <cstring>

#include "actions/countdown_windows.h"
#include "actions/hint_window.h"
#include "actions/mouse_control.h"
#include "core/interval_timer.h"
#include "editor/command_runner.h"
#include "reception/test_window.h"
#include "settings/overlay_windows.h"
#include "settings_fixture.h"

namespace {

using PropertiesTest = SettingsTest;

// The pages are built when the dialog first opens, not with the other windows at
// start-up, and show the settings then.
TEST_F(PropertiesTest, FirstOpeningLoadsEveryControlFromTheSettings) {
    startWithLanguage(QStringLiteral("Russian"));
    TPropertiesF& d = *dialog;
    EXPECT_TRUE(d.findChildren<QTabWidget*>().isEmpty());
    d.buildControls();
    EXPECT_EQ(widget<QLineEdit>(d, "Edit1")->text(), QStringLiteral("120"));
    EXPECT_EQ(widget<QComboBox>(d, "ComboBox2")->currentText(), QStringLiteral("COM 1"));
    EXPECT_EQ(widget<QComboBox>(d, "ComboBox3")->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(widget<QComboBox>(d, "ComboBoxDevice")->currentText(), pty.devicePath());
    EXPECT_EQ(widget<QComboBox>(d, "ComboBox1")->currentText(), QStringLiteral("Russian"));
    EXPECT_EQ(widget<QLineEdit>(d, "Edit2")->text(), path(QStringLiteral("remote.pci")));
    // Keys the file lacks took their defaults, which replace the design texts.
    EXPECT_EQ(widget<QLineEdit>(d, "Edit3")->text(), QStringLiteral("999"));
    EXPECT_EQ(widget<QComboBox>(d, "ComboBox9")->currentText(), QStringLiteral("3"));
    EXPECT_FALSE(widget<QCheckBox>(d, "CheckBox1")->isChecked());
    EXPECT_TRUE(widget<QCheckBox>(d, "CheckBox4")->isChecked());  // "Show command: yes" by default
    // The numbers of the timer page stand in one column.
    const QRect column = widget<QWidget>(d, "Edit3")->geometry();
    for (const char* field : {"ComboBox6", "ComboBox7", "Edit4", "Edit5", "ComboBox9"}) {
        const QRect place = widget<QWidget>(d, field)->geometry();
        EXPECT_EQ(std::pair(place.left(), place.width()), std::pair(column.left(), column.width()))
            << field;
    }
    // Of fixed size, at least the built-in one; wider where the texts need it.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_GE(d.width(), 362);
    EXPECT_GE(d.height(), 288);
    EXPECT_EQ(widget<QTabWidget>(d, "PageControl1")->count(), 4);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
}

// The close box, and Cancel which acts as it does, keep what was taken on change and
// drop what OK would take; the port opens again either way, after the pause.
TEST_F(PropertiesTest, CloseBoxAndCancelTakeOnlyTheFieldsTakenOnChange) {
    startWithLanguage(QStringLiteral("English"));
    for (const bool cancelButton : {false, true}) {
        SCOPED_TRACE(cancelButton ? "Cancel" : "close box");
        waits.clear();
        openDialog(
            [&](TPropertiesF& d) {
                EXPECT_EQ(widget<QPushButton>(d, "Button3")->text(), QStringLiteral("Cancel"));
                widget<QLineEdit>(d, "Edit1")->setText(QStringLiteral("300"));
                widget<QLineEdit>(d, "ErecDel1")->setText(QStringLiteral("FF"));
                pick(widget<QComboBox>(d, "ComboBox3"), QStringLiteral("19200"));
                widget<QCheckBox>(d, "CheckBox2")->setChecked(!cancelButton);
                // "Play sounds" (first "no") and "Show command" (first "yes") swap.
                for (const char* box : {"CheckBox3", "CheckBox4"}) {
                    widget<QCheckBox>(d, box)->toggle();
                }
                if (cancelButton) {
                    QTest::mouseClick(widget<QPushButton>(d, "Button3"), Qt::LeftButton);
                    EXPECT_FALSE(d.isVisible());
                }
            },
            false);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(state.settings.pauseCommand, QStringLiteral("120"));
        EXPECT_EQ(state.settings.recognizeDelete[0], QString());
        EXPECT_EQ(state.settings.comBaud, QStringLiteral("19200"));
        EXPECT_EQ(state.settings.loadMinimized,
                  cancelButton ? QStringLiteral("no") : QStringLiteral("yes"));
        EXPECT_EQ(state.settings.playSounds, cancelButton ? "no" : "yes");
        EXPECT_EQ(state.settings.showCommand, cancelButton ? "yes" : "no");
        EXPECT_EQ(widget<IntervalTimer>(*form, "Timer1")->interval(), 120);
        EXPECT_EQ(waits, QList<int>{300});
    }
    EXPECT_TRUE(platform.calls.filter("Autostart").isEmpty());
}

// Settings the dialog took are unsaved changes until Save writes them: closing asks
// in their own words (Cancel stays, Save writes QUENDA.ini, then closing asks no
// more). A dialog closed without a change, or with the remote's switch of the
// working mouse step meanwhile, leaves nothing to ask about.
TEST_F(PropertiesTest, SettingsTakenAreAskedAboutOnClosingUntilSaved) {
    startWithLanguage(QStringLiteral("English"));
    const auto closeAnswering = [this](Prompts::Unsaved answer) {
        prompts.unsaved = answer;
        const int asked = prompts.count(ScriptedPrompts::Kind::Unsaved);
        form->close();
        return prompts.count(ScriptedPrompts::Kind::Unsaved) - asked;
    };
    Command toggle;
    toggle.runAction = QStringLiteral("Move: continuously/on step");
    openDialog([&](TPropertiesF&) { form->runner()->mouse().run(toggle); }, true);
    EXPECT_FALSE(state.settingsChanged);

    openDialog([](TPropertiesF& d) { pick(widget<QComboBox>(d, "ComboBox3"), "57600"); }, false);
    EXPECT_TRUE(state.settingsChanged);
    EXPECT_FALSE(state.changed) << "the table's own flag stays for the table";
    QFile::remove(path(QStringLiteral("QUENDA.ini")));
    EXPECT_EQ(closeAnswering(Prompts::Unsaved::Cancel), 1);
    EXPECT_EQ(prompts.texts(ScriptedPrompts::Kind::Unsaved).last(),
              QStringLiteral("The settings have changes that were not saved. Save them?"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("QUENDA.ini"))));
    EXPECT_EQ(closeAnswering(Prompts::Unsaved::Save), 1);
    EXPECT_TRUE(readBytes(QStringLiteral("QUENDA.ini")).contains("57600"));
    EXPECT_FALSE(state.settingsChanged) << "closing would ask no more";

    // OK's numbers count too, and File > Save settles them as the question's Save does.
    openDialog([](TPropertiesF& d) { widget<QLineEdit>(d, "Edit5")->setText("9"); }, true);
    EXPECT_TRUE(state.settingsChanged);
    widget<QAction>(*form, "Nsave")->trigger();
    EXPECT_FALSE(state.settingsChanged);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
}

TEST_F(PropertiesTest, OkTakesTheNumbersAndFiltersAndSetsTheRecognitionInterval) {
    startWithLanguage(QStringLiteral("Russian"));
    openDialog(
        [](TPropertiesF& d) {
            widget<QLineEdit>(d, "Edit1")->setText(QStringLiteral("250"));
            widget<QLineEdit>(d, "Edit3")->setText(QStringLiteral("30"));
            widget<QLineEdit>(d, "Edit4")->setText(QStringLiteral("90"));
            widget<QLineEdit>(d, "Edit5")->setText(QStringLiteral("7"));
            widget<QComboBox>(d, "ComboBox9")->setEditText(QStringLiteral("10"));
            widget<QComboBox>(d, "ComboBox7")->setEditText(QStringLiteral("5"));
            widget<QLineEdit>(d, "LstartSmb")->clear();
            QTest::keyClicks(widget<QLineEdit>(d, "LstartSmb"), QStringLiteral("a0 ff"));
            QTest::keyClicks(widget<QLineEdit>(d, "ErecRepFr8"), QStringLiteral("0d"));
            widget<QLineEdit>(d, "ErecRepTo8")->setText(QStringLiteral("20"));
            EXPECT_EQ(widget<QLineEdit>(d, "ErepeatWindow")->text(), QStringLiteral("250"));
            widget<QLineEdit>(d, "ErepeatWindow")->setText(QStringLiteral("300"));
        },
        true);
    const SettingsRecord& s = state.settings;
    EXPECT_EQ(s.repeatWindow, QStringLiteral("300"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(s.pauseCommand, QStringLiteral("250"));
    EXPECT_EQ(widget<IntervalTimer>(*form, "Timer1")->interval(), 250);
    EXPECT_EQ(s.pauseReboot, QStringLiteral("30"));
    EXPECT_EQ(s.timerAmbit, QStringLiteral("90"));
    EXPECT_EQ(s.stepMouse, QStringLiteral("7"));
    EXPECT_EQ(s.stepMouseClick, QStringLiteral("10"));
    EXPECT_EQ(s.timerStep, QStringLiteral("5"));
    EXPECT_EQ(s.recognizeStartSymbol, QStringLiteral("A0 FF"));  // typed in lower case
    EXPECT_EQ(s.recognizeChangeFrom[7], QStringLiteral("0D"));
    EXPECT_EQ(s.recognizeChangeTo[7], QStringLiteral("20"));

    // Leaving continuous movement brings back the step OK took, not the one loaded.
    Command toggle;
    toggle.runAction = QStringLiteral("Move: continuously/on step");
    form->runner()->mouse().run(toggle);
    EXPECT_EQ(s.stepMouse, QStringLiteral("1"));
    form->runner()->mouse().run(toggle);
    EXPECT_EQ(s.stepMouse, QStringLiteral("7"));
}

// The dialog's pages are filled when it first opens: a switch to continuous movement
// made before that is no configured step, and switching back still restores it.
TEST_F(PropertiesTest, ContinuousMovementBeforeTheFirstOpeningIsNoConfiguredStep) {
    startWithLanguage(QStringLiteral("Russian"));
    const QString configured = state.settings.stepMouse;
    ASSERT_NE(configured, QStringLiteral("1"));
    Command toggle;
    toggle.runAction = QStringLiteral("Move: continuously/on step");
    form->runner()->mouse().run(toggle);
    ASSERT_EQ(state.settings.stepMouse, QStringLiteral("1"));
    openDialog(
        [&](TPropertiesF& d) { EXPECT_EQ(widget<QLineEdit>(d, "Edit5")->text(), configured); },
        false);
    form->runner()->mouse().run(toggle);
    EXPECT_EQ(state.settings.stepMouse, configured);
}

// A value that would break the program is refused, named as its label reads and
// why in the interface's language; nothing of OK is taken and the dialog stays open.
TEST_F(PropertiesTest, OkRefusesValuesThatAreNoPositiveWholeNumbers) {
    startWithLanguage(QStringLiteral("Russian"));
    const QString notWhole = QStringLiteral("(это не целое число)");
    const QString belowOne = QStringLiteral("(значение должно быть не меньше 1)");
    const struct {
        const char* edit;
        const char* value;
        QString field;
        QString reason;
    } cases[] = {
        {"Edit1", "12x", QStringLiteral("Пауза между приемом команд: '12x'"), notWhole},
        {"Edit1", "0", QStringLiteral("Пауза между приемом команд: '0'"), belowOne},
        {"Edit3", "0", QStringLiteral("Выключение (перезагрузка) через (сек.): '0'"), belowOne},
        {"Edit4", "", QStringLiteral("Предел таймера (мин.): ''"), notWhole},
        {"Edit5", "-2", QStringLiteral("Шаг движения мыши: '-2'"), belowOne},
        {"ErepeatWindow", "0", QStringLiteral("Окно повтора кнопки (мс): '0'"), belowOne}};
    for (const auto& c : cases) {
        errors.messages.clear();
        openDialog(
            [&](TPropertiesF& d) {
                widget<QLineEdit>(d, "Edit1")->setText(QStringLiteral("250"));
                widget<QLineEdit>(d, "Edit3")->setText(QStringLiteral("30"));
                widget<QLineEdit>(d, "Edit4")->setText(QStringLiteral("90"));
                widget<QLineEdit>(d, "Edit5")->setText(QStringLiteral("7"));
                widget<QLineEdit>(d, c.edit)->setText(QLatin1String(c.value));
            },
            true);
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << c.value;
        ASSERT_EQ(errors.messages.size(), 1) << c.value;
        EXPECT_TRUE(errors.messages[0].startsWith(c.field)) << errors.messages[0].toStdString();
        EXPECT_TRUE(errors.messages[0].contains(c.reason)) << errors.messages[0].toStdString();
        EXPECT_EQ(state.settings.pauseCommand, QStringLiteral("120"));
        EXPECT_EQ(state.settings.pauseReboot, QStringLiteral("999"));
    }
    errors.messages.clear();
    openDialog(
        [](TPropertiesF& d) {
            widget<QComboBox>(d, "ComboBox7")->setEditText(QStringLiteral("ten"));
        },
        true);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Refused by OK, then the dialog closed without it: the step it opened with stays.
    ASSERT_EQ(errors.messages.size(), 2);
    EXPECT_TRUE(errors.messages[1].endsWith(QStringLiteral("Шаг таймера (мин.) остается 10.")))
        << errors.messages[1].toStdString();
    EXPECT_EQ(state.settings.timerStep, QStringLiteral("10"));

    // The timer step is taken as typed, but closing without OK does not keep one that
    // OK refuses: the step the dialog opened with comes back, also into a Save.
    errors.messages.clear();
    openDialog([](TPropertiesF& d) { widget<QComboBox>(d, "ComboBox7")->setEditText("x"); }, false);
    EXPECT_EQ(state.settings.timerStep, QStringLiteral("10"));
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].startsWith(QStringLiteral("Шаг таймера (мин.): 'x'")))
        << errors.messages[0].toStdString();
    EXPECT_TRUE(errors.messages[0].endsWith(QStringLiteral("Шаг таймера (мин.) остается 10.")))
        << errors.messages[0].toStdString();
    openDialog(
        [](TPropertiesF& d) {
            EXPECT_EQ(widget<QComboBox>(d, "ComboBox7")->currentText(), QStringLiteral("10"));
            widget<QComboBox>(d, "ComboBox7")->setEditText("5");
        },
        false);
    EXPECT_EQ(state.settings.timerStep, QStringLiteral("5"));
    EXPECT_EQ(errors.messages.size(), 1);
    widget<QAction>(*form, "Nsave")->trigger();
    EXPECT_TRUE(readBytes(QStringLiteral("QUENDA.ini")).contains("Timer step: 5"));
    // OK checks the mouse click step as well, naming its field.
    errors.messages.clear();
    openDialog(
        [](TPropertiesF& d) {
            widget<QComboBox>(d, "ComboBox9")->setEditText(QStringLiteral("ten"));
        },
        true);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    ASSERT_FALSE(errors.messages.empty());
    EXPECT_TRUE(
        errors.messages[0].startsWith(QStringLiteral("Шаг движения мыши при нажатой левой кнопке")))
        << errors.messages[0].toStdString();
}

// The box loads ticked on the first opening, after the start-up: loading it is no
// click, so OK leaves the entry alone.
TEST_F(PropertiesTest, ABoxLoadedTickedIsNoClickOnTheFirstOpening) {
    writeCommandFile(QStringLiteral("remote.pci"), Remote::kHeader, Remote::commands());
    writeSettings(path(QStringLiteral("remote.pci")));
    setSetting(QStringLiteral("Launch with Windows: no"),
               QStringLiteral("Launch with Windows: yes"));
    start();
    createDialog();
    openDialog([](TPropertiesF& d) { EXPECT_TRUE(widget<QCheckBox>(d, "CheckBox1")->isChecked()); },
               true);
    EXPECT_TRUE(platform.calls.filter("Autostart").isEmpty());
    EXPECT_EQ(state.settings.launchWithWindows, QStringLiteral("yes"));
}

TEST_F(PropertiesTest, OkTouchesTheAutostartEntryOnlyAfterAClickOnItsBox) {
    startWithLanguage(QStringLiteral("Russian"));
    const QString program = QCoreApplication::applicationFilePath();
    openDialog([](TPropertiesF&) {}, true);
    EXPECT_TRUE(platform.calls.filter("Autostart").isEmpty());

    openDialog(
        [](TPropertiesF& d) {
            QTest::mouseClick(widget<QCheckBox>(d, "CheckBox1"), Qt::LeftButton);
        },
        true);
    EXPECT_EQ(platform.calls.filter("Autostart"), QStringList{"writeAutostart " + program});
    EXPECT_EQ(state.settings.launchWithWindows, QStringLiteral("yes"));

    // Ticked and unticked again in one opening: the entry goes.
    platform.calls.clear();
    openDialog(
        [](TPropertiesF& d) {
            QTest::mouseClick(widget<QCheckBox>(d, "CheckBox1"), Qt::LeftButton);
            QTest::mouseClick(widget<QCheckBox>(d, "CheckBox1"), Qt::LeftButton);
            QTest::mouseClick(widget<QCheckBox>(d, "CheckBox1"), Qt::LeftButton);
        },
        true);
    EXPECT_EQ(platform.calls.filter("deleteAutostart").size(), 1);
    EXPECT_FALSE(platform.autostart);
    // Deleting an entry that is not there is no error.
    openDialog(
        [](TPropertiesF& d) {
            QTest::mouseClick(widget<QCheckBox>(d, "CheckBox1"), Qt::LeftButton);
            QTest::mouseClick(widget<QCheckBox>(d, "CheckBox1"), Qt::LeftButton);
        },
        true);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();

    // A write the system refuses is named, and the dialog stays open.
    platform.autostartWritable = false;
    openDialog(
        [](TPropertiesF& d) {
            QTest::mouseClick(widget<QCheckBox>(d, "CheckBox1"), Qt::LeftButton);
        },
        true);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains(program)) << errors.messages[0].toStdString();
    EXPECT_FALSE(platform.autostart);
}

// The "..." of the file to load opens in that file's folder, else in the program
// folder, and refuses a path longer than the settings keep instead of cutting it.
TEST_F(PropertiesTest, LoadFilePickerStartsAtTheFileAndRefusesPathsTooLongToKeep) {
    startWithLanguage(QStringLiteral("English"));
    dialog->buildControls();
    QLineEdit* loadFile = widget<QLineEdit>(*dialog, "Edit2");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("remotes"))));
    loadFile->setText(QStringLiteral("remotes/tv.pci"));  // relative to the program folder
    prompts.openName = path(QStringLiteral("remotes/radio.pci"));
    dialog->SpeedButton2Click();
    ASSERT_EQ(prompts.count(ScriptedPrompts::Kind::OpenFile), 1);
    EXPECT_EQ(prompts.asked.back().folder, path(QStringLiteral("remotes")));
    EXPECT_EQ(state.settings.loadFile, prompts.openName);

    loadFile->setText(QStringLiteral("/no/such/folder/tv.pci"));
    const QString tooLong =
        dir.path() + QLatin1Char('/') + QString(120, QLatin1Char('x')) + QStringLiteral(".pci");
    prompts.openName = tooLong;
    dialog->SpeedButton2Click();
    ASSERT_EQ(prompts.count(ScriptedPrompts::Kind::OpenFile), 2);
    EXPECT_EQ(QDir(prompts.asked.back().folder).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(loadFile->text(), QStringLiteral("/no/such/folder/tv.pci"));
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains(tooLong)) << errors.messages[0].toStdString();
    EXPECT_TRUE(errors.messages[0].contains(QStringLiteral("100")));
}

// The device list names another pseudo-terminal: after the dialog closes the port
// is open on it, and a code sent there is received.
TEST_F(PropertiesTest, PortReopensOnTheDeviceNamedInTheList) {
    startWithLanguage(QStringLiteral("Russian"));
    rig::PseudoTerminal other;
    openDialog(
        [&](TPropertiesF& d) {
            widget<QComboBox>(d, "ComboBoxDevice")->setEditText(other.devicePath());
        },
        false);
    EXPECT_EQ(state.settings.comDevice, other.devicePath());
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
    ASSERT_TRUE(other.send("AB"));
    const TTestF& log = *form->runner()->TestF();
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.lines().join(' ').contains("41 42"); }, 3000))
        << log.lines().join('\n').toStdString();

    // A device that does not open is reported by name; reception waits for the
    // next closing of the dialog.
    openDialog(
        [](TPropertiesF& d) {
            widget<QComboBox>(d, "ComboBoxDevice")->setEditText("/dev/quenda-no-such-port");
        },
        false);
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains("/dev/quenda-no-such-port"));
    openDialog([](TPropertiesF& d) { widget<QComboBox>(d, "ComboBox3")->setEditText("fast"); },
               false);
    ASSERT_EQ(errors.messages.size(), 2);
    EXPECT_TRUE(errors.messages[1].contains("/dev/quenda-no-such-port"));

    // A device that is there and does not open as a port gives the system's reason.
    const QString notAPort = path(QStringLiteral("remote.pci"));
    openDialog(
        [&](TPropertiesF& d) {
            widget<QComboBox>(d, "ComboBox3")->setEditText("9600");
            widget<QComboBox>(d, "ComboBoxDevice")->setEditText(notAPort);
        },
        false);
    ASSERT_EQ(errors.messages.size(), 3);
    EXPECT_TRUE(errors.messages[2].contains(notAPort)) << errors.messages[2].toStdString();
    EXPECT_TRUE(errors.messages[2].contains(QString::fromLocal8Bit(std::strerror(ENOTTY))))
        << errors.messages[2].toStdString();
}

TEST_F(PropertiesTest, FontDialogTakesNamedColoursAndSingleStylesOnly) {
    startWithLanguage(QStringLiteral("Russian"));
    state.settings.fontColor = QStringLiteral("clRed");
    FontColors::valueOf(state.settings.fontColor, state.settings.fontColorValue);
    QFont given;
    prompts.editFont = [&](QFont& font, QColor& color) {
        given = font;
        font.setFamily(QStringLiteral("DejaVu Sans"));
        font.setPointSize(30);
        font.setBold(true);
        font.setItalic(true);
        color = QColor(1, 2, 3);
    };
    dialog->Button2Click();
    const SettingsRecord& s = state.settings;
    EXPECT_TRUE(given.bold());  // "fsBold" loaded into the dialog
    EXPECT_EQ(s.fontName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(s.fontSize, QStringLiteral("30"));
    EXPECT_EQ(s.fontStyle, QStringLiteral("fsBold"));  // bold italic changes nothing
    EXPECT_EQ(s.fontColor, QStringLiteral("clRed"));   // no name for the colour
    QLabel* hint = widget<QLabel>(*form->runner()->HintF(), "LabelHint");
    EXPECT_EQ(hint->font().pointSize(), 30);

    prompts.editFont = [](QFont& font, QColor& color) {
        font.setBold(false);
        font.setItalic(true);
        color = Qt::blue;
    };
    dialog->Button2Click();
    EXPECT_EQ(s.fontStyle, QStringLiteral("fsItalic"));
    EXPECT_EQ(s.fontColor, QStringLiteral("clBlue"));
    EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(hint->font().italic());

    // A size the windows cannot use opens the font dialog at the size they use
    // instead, so the dialog mends it; cancelled, it writes that size.
    const struct {
        const char* stored;
        int opened;
    } sizes[] = {{"big", 18}, {"0", 6}, {"999", 48}, {"12", 12}};
    for (const auto& size : sizes) {
        state.settings.fontSize = QLatin1String(size.stored);
        prompts.editFont = [&](QFont& font, QColor&) { given = font; };
        dialog->Button2Click();
        EXPECT_EQ(given.pointSize(), size.opened) << size.stored;
        EXPECT_EQ(s.fontSize, QString::number(size.opened)) << size.stored;
        EXPECT_EQ(hint->font().pointSize(), size.opened) << size.stored;
    }
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
}

// A font size in the settings file that no window could show is said at start, with
// the size used instead; the countdown windows stay within the screen.
TEST_F(PropertiesTest, FontSizeFromTheFileIsKeptToWhatAScreenHolds) {
    writeCommandFile(QStringLiteral("remote.pci"), Remote::kHeader, Remote::commands());
    writeSettings(path(QStringLiteral("remote.pci")));
    setSetting(QStringLiteral("Language: Russian"), QStringLiteral("Language: English"));
    setSetting(QStringLiteral("Pause command: 120"),
               QStringLiteral("Pause command: 120\r\nFontSize: 999"));
    start();
    createDialog();
    ASSERT_EQ(errors.messages.size(), 1) << errors.messages.join('\n').toStdString();
    EXPECT_EQ(errors.messages[0],
              QStringLiteral("The font size of the on-screen windows, '999', is not a whole "
                             "number from 6 to 48; they use 48. Choose a size with the Font "
                             "button of the settings."));
    EXPECT_EQ(state.settings.fontSize, QStringLiteral("999")) << "the file's text is kept";
    EXPECT_EQ(widget<QLabel>(*form->runner()->HintF(), "LabelHint")->font().pointSize(), 48);
    EXPECT_EQ(widget<QLabel>(*form->runner()->ShutDownF(), "LabelShutDown")->font().pointSize(),
              48);
    EXPECT_LE(form->runner()->ShutDownF()->width(),
              QGuiApplication::primaryScreen()->geometry().width());
}

// A countdown window is as wide as its count text with " 9999" in the overlay font,
// 10 pixels from the right edge of the screen.
TEST_F(PropertiesTest, OverlayFontSizesAndPlacesTheCountdownWindows) {
    TTimerF timer;
    timer.setWord(QStringLiteral("Таймер"));
    auto* label1 = widget<QLabel>(timer, "Label1");
    auto* sizing = widget<QLabel>(timer, "LabelWH");
    OverlayFont font;
    font.family = QStringLiteral("DejaVu Sans");
    font.pointSize = 40;
    font.style = OverlayFont::Style::Bold;
    OverlayWindows::apply(font, {&timer});
    EXPECT_EQ(sizing->text(), QStringLiteral("Таймер 9999"));
    EXPECT_EQ(sizing->font().pointSize(), 40);
    EXPECT_TRUE(label1->font().bold());
    const int textWidth = QFontMetrics(sizing->font()).horizontalAdvance(sizing->text());
    EXPECT_GE(timer.width(), textWidth);
    EXPECT_EQ(timer.size(), sizing->size());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(timer.x() + timer.width(), screen.width() - 10);
    EXPECT_EQ(timer.y(), screen.height() - sizing->height() - 50);
}

}  // namespace
