// Customisation mode: the visibility table, the overlays, the change handlers, the
// pause seconds, the pickers, the sound preview and the position readout.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "core/command_file.h"
#include "core/vocabulary.h"
#include "editing_fixture.h"
#include "editor/command_runner.h"
#include "editor/command_tree.h"

namespace {

// Which of the action row's controls are visible: run, volume, computer, mouse,
// blank list, combination field.
QString actionRow(const TPropertyPanel* p) {
    // Builds one '+' or '-' for each control, in the order listed. For example, "-+----" means
    // only the volume list shows.
    QString row;
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             widget<QComboBox>(*p, "ComboBox2"), widget<QComboBox>(*p, "ComboBox8"),
             widget<QComboBox>(*p, "ComboBox9"), widget<QComboBox>(*p, "ComboBox10"),
             widget<QComboBox>(*p, "ComboBox11"), widget<QLineEdit>(*p, "Edit6")}) {
        row += w->isVisible() ? QLatin1Char('+') : QLatin1Char('-');
    }
    return row;
}

}  // namespace

TEST_F(EditingTest, CustomisationShowsTheRowOfTheStoredType) {
    // Four commands: one each of Volume control, Run command and Mouse control, and one with a
    // type the panel does not know.
    writeRemote(
        QStringLiteral("kinds.pci"), QStringLiteral("Remote"),
        {command(QStringLiteral("Volume"), QStringLiteral("Volume control"), QStringLiteral("Up")),
         command(QStringLiteral("Wait"), QStringLiteral("Run command"), QStringLiteral("Pause:")),
         command(QStringLiteral("Point"), QStringLiteral("Mouse control"),
                 QStringLiteral("Mouse on position for windows:")),
         command(QStringLiteral("Odd"), QStringLiteral("Something else"))});
    start(path(QStringLiteral("kinds.pci")));
    // customise(n) opens the pane for the nth command. Node 0 is the header, so slot 1 is
    // "Volume".
    customise(1);
    EXPECT_EQ(actionRow(panel()), QStringLiteral("-+----"));
    EXPECT_FALSE(widget<QFrame>(*panel(), "Panel1")->isVisible());
    EXPECT_FALSE(widget<QFrame>(*panel(), "Panel3")->isVisible());
    customise(2);
    // Run command with the Pause: action shows the run list together with Panel3, the panel that
    // goes with a pause.
    EXPECT_EQ(actionRow(panel()), QStringLiteral("+-----"));
    EXPECT_TRUE(widget<QFrame>(*panel(), "Panel3")->isVisible());
    EXPECT_FALSE(widget<QFrame>(*panel(), "Panel1")->isVisible());
    customise(3);
    // Mouse on position for windows shows Panel1. The readout timer starts only when a position
    // action is picked in the list, as the readout test shows.
    EXPECT_EQ(actionRow(panel()), QStringLiteral("---+--"));
    EXPECT_TRUE(widget<QFrame>(*panel(), "Panel1")->isVisible());
    EXPECT_FALSE(widget<QFrame>(*panel(), "Panel3")->isVisible());
    EXPECT_FALSE(widget<IntervalTimer>(*form, "TimerMousePos")
                     ->enabled());  // entering does not start the readout
    // A type that is none of the six changes no visibility.
    customise(4);
    // The unknown type keeps the row of the command shown before it, here the mouse row of slot 3.
    EXPECT_EQ(actionRow(panel()), QStringLiteral("---+--"));
    // A selection change returns the pane to view mode.
    clickNode(1);
    // Panel2 is the customisation pane, and hiding it means the view mode.
    EXPECT_FALSE(widget<QFrame>(*panel(), "Panel2")->isVisible());

    // Enter and a double click open the properties of a command, as "Properties" does;
    // on the header they open nothing and fold nothing away.
    QTest::keyClick(tree(), Qt::Key_Down);
    // Down from slot 1 selects node 2, the Run command. Return then opens its pane with the run
    // list.
    ASSERT_EQ(tree()->selectedIndex(), 2);
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_TRUE(widget<QFrame>(*panel(), "Panel2")->isVisible());
    EXPECT_EQ(actionRow(panel()), QStringLiteral("+-----"));
    clickNode(1);
    ASSERT_FALSE(widget<QFrame>(*panel(), "Panel2")->isVisible());
    const auto doubleClick = [this](int index) {
        const QPoint at = tree()->visualItemRect(node(index)).center();
        QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    // Node 3 is the mouse command. Node 0 is the header, where a double click neither opens the
    // pane nor folds the tree.
    doubleClick(3);
    EXPECT_TRUE(widget<QFrame>(*panel(), "Panel2")->isVisible());
    EXPECT_EQ(actionRow(panel()), QStringLiteral("---+--"));
    doubleClick(0);
    EXPECT_FALSE(widget<QFrame>(*panel(), "Panel2")->isVisible());
    EXPECT_TRUE(node(0)->isExpanded());
    // Keypad Enter on the header opens nothing either.
    QTest::keyClick(tree(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(widget<QFrame>(*panel(), "Panel2")->isVisible());
}

TEST_F(EditingTest, ChoosingATypeStoresItAndAppliesTheVisibilityTable) {
    startWithABC();
    customise(1);
    // One row per type position: position 0 shows the run list, 1 and 2 show the blank list with
    // the combination field, 3 the mouse list, 4 the volume list and 5 the computer list.
    const QStringList expected{"+-----", "----++", "----++", "---+--", "-+----", "--+---"};
    for (int position = 0; position < 6; ++position) {
        pick(widget<QComboBox>(*panel(), "ComboBox1"), position);
        // The stored word is the type's vocabulary value at that position, not the caption shown.
        EXPECT_EQ(state.table.slot(1).typeAction, Vocabulary::actionTypes().values[position]);
        EXPECT_EQ(actionRow(panel()), expected[position]) << position;
    }
    // Key control leaves the combination field as it was: hidden after Run command.
    pick(widget<QComboBox>(*panel(), "ComboBox1"), 0);
    // Position 2 shows the blank list but leaves the combination field as position 0 left it
    // (hidden), which gives "----+-" rather than "----++".
    pick(widget<QComboBox>(*panel(), "ComboBox1"), 2);
    EXPECT_EQ(actionRow(panel()), QStringLiteral("----+-"));

    // Typing the exact caption is a choice; a text that names no type stores nothing.
    widget<QComboBox>(*panel(), "ComboBox1")->lineEdit()->clear();
    type(widget<QComboBox>(*panel(), "ComboBox1"), QStringLiteral("Управление мышью"));
    EXPECT_EQ(state.table.slot(1).typeAction, QStringLiteral("Mouse control"));
    // Typing "!" leaves the stored type and the visible mouse row as they were.
    type(widget<QComboBox>(*panel(), "ComboBox1"), QStringLiteral("!"));
    EXPECT_EQ(state.table.slot(1).typeAction, QStringLiteral("Mouse control"));
    EXPECT_EQ(actionRow(panel()), QStringLiteral("---+--"));
}

TEST_F(EditingTest, ActionListsStoreByPositionAndMoveTheOverlays) {
    startWithABC();
    customise(1);
    // A pause is set straight in the table, to show that switching the run action away from Pause:
    // keeps it.
    state.table.slot(1).pause = QStringLiteral("2000");
    pick(widget<QComboBox>(*panel(), "ComboBox1"), QStringLiteral("Выполнение команды"));
    pick(widget<QComboBox>(*panel(), "ComboBox2"), QStringLiteral("Пауза:"));
    EXPECT_EQ(state.table.slot(1).runAction, QStringLiteral("Pause:"));
    EXPECT_TRUE(widget<QFrame>(*panel(), "Panel3")->isVisible());
    pick(widget<QComboBox>(*panel(), "ComboBox2"), QStringLiteral("Открыть"));
    EXPECT_EQ(state.table.slot(1).runAction, QStringLiteral("Open"));
    EXPECT_FALSE(widget<QFrame>(*panel(), "Panel3")->isVisible());
    EXPECT_EQ(state.table.slot(1).pause, QStringLiteral("2000"));  // kept

    // Changing the type keeps the run action and leaves the overlays.
    pick(widget<QComboBox>(*panel(), "ComboBox2"), QStringLiteral("Пауза:"));
    // Changing the type to volume control keeps runAction "Pause:" and Panel3, until an item is
    // picked in the volume list.
    pick(widget<QComboBox>(*panel(), "ComboBox1"), QStringLiteral("Управление громкостью"));
    EXPECT_EQ(state.table.slot(1).runAction, QStringLiteral("Pause:"));
    EXPECT_TRUE(widget<QFrame>(*panel(), "Panel3")->isVisible());
    // Position 7 of the volume list stores its English action, and an action that is not a pause
    // hides Panel3.
    pick(widget<QComboBox>(*panel(), "ComboBox8"), 7);
    EXPECT_EQ(state.table.slot(1).runAction, QStringLiteral("Right channel down"));
    EXPECT_FALSE(widget<QFrame>(*panel(), "Panel3")->isVisible());

    pick(widget<QComboBox>(*panel(), "ComboBox1"), QStringLiteral("Управление компьютером"));
    pick(widget<QComboBox>(*panel(), "ComboBox9"), 1);
    EXPECT_EQ(state.table.slot(1).runAction, QStringLiteral("Reboot"));
    // A typed action that matches no item stores nothing.
    type(widget<QComboBox>(*panel(), "ComboBox9"), QStringLiteral("x"));
    EXPECT_EQ(state.table.slot(1).runAction, QStringLiteral("Reboot"));

    // What a held button does, whatever the type: shown from the slot, stored by
    // position, "once" as no word (the record stays as older builds wrote it).
    auto* held = widget<QComboBox>(*panel(), "ComboBoxHeld");
    EXPECT_EQ(held->currentText(), QStringLiteral("Один раз"));
    pick(held, QStringLiteral("Долгое нажатие"));
    EXPECT_EQ(state.table.slot(1).heldButton, QStringLiteral("long press"));
    pick(held, 1);
    EXPECT_EQ(state.table.slot(1).heldButton, QStringLiteral("repeat"));
    // The list follows the slot shown. Slot 2 has no held-button word, so it shows the caption for
    // once, and slot 1 shows its stored "repeat" again.
    customise(2);
    EXPECT_EQ(held->currentText(), QStringLiteral("Один раз"));
    customise(1);
    EXPECT_EQ(held->currentText(), QStringLiteral("Повторять"));
    pick(held, 0);
    EXPECT_EQ(state.table.slot(1).heldButton, QString());
}

TEST_F(EditingTest, MousePositionActionsRunTheReadout) {
    startWithABC();
    // The fake platform reports this cursor position to the readout.
    platform.cursor = QPoint(300, 200);
    customise(1);
    pick(widget<QComboBox>(*panel(), "ComboBox1"), QStringLiteral("Управление мышью"));
    // A status message is put up to show that starting the readout clears it.
    form->statusBar()->showMessage(QStringLiteral("a reminder that would hide the readout"));
    pick(widget<QComboBox>(*panel(), "ComboBox10"), QStringLiteral("Мышь на позицию:"));
    EXPECT_EQ(state.table.slot(1).runAction, QStringLiteral("Mouse on position:"));
    EXPECT_TRUE(widget<QFrame>(*panel(), "Panel1")->isVisible());
    EXPECT_TRUE(widget<IntervalTimer>(*form, "TimerMousePos")->enabled());
    EXPECT_TRUE(form->statusBar()->currentMessage().isEmpty());
    // The readout is driven by a timer, so the test waits up to a second for the status text and
    // the window title to show the cursor.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return form->statusText() == QStringLiteral("X = 300; Y = 200"); }, 1000));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("X = 300; Y = 200"));
    // A new cursor position appears at the next tick.
    platform.cursor = QPoint(5, 6);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return form->statusText() == QStringLiteral("X = 5; Y = 6"); }, 1000));

    // Relative to the window named in the window row.
    platform.windows.insert(QStringLiteral("Editor"), 7);
    platform.rects.insert(7, QRect(100, 50, 400, 300));
    platform.cursor = QPoint(130, 90);
    // The list field is filled first, to show that this choice empties it.
    widget<QLineEdit>(*panel(), "Edit6")->setText(QStringLiteral("1.A"));
    pick(widget<QComboBox>(*panel(), "ComboBox10"),
         QStringLiteral("Мышь на позицию относительно окна:"));
    EXPECT_TRUE(widget<QLineEdit>(*panel(), "Edit6")
                    ->text()
                    .isEmpty());  // this choice empties the list field
    // Typing a caption in the window list stores it as the slot's window handle text.
    type(widget<TDropDownComboBox>(*panel(), "ComboBox5"), QStringLiteral("Editor"));
    EXPECT_EQ(state.table.slot(1).windowHandle, QStringLiteral("Editor"));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return form->statusText() == QStringLiteral("X = 30; Y = 40"); }, 1000));
    // A caption no window has keeps the rectangle read last.
    type(widget<TDropDownComboBox>(*panel(), "ComboBox5"), QStringLiteral("2"));
    platform.cursor = QPoint(140, 100);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return form->statusText() == QStringLiteral("X = 40; Y = 50"); }, 1000));

    // An action that is not a position hides Panel1 and stops the timer.
    pick(widget<QComboBox>(*panel(), "ComboBox10"), QStringLiteral("Вверх"));
    EXPECT_FALSE(widget<QFrame>(*panel(), "Panel1")->isVisible());
    EXPECT_FALSE(widget<IntervalTimer>(*form, "TimerMousePos")->enabled());

    // A selection change stops the readout and gives the window its title back.
    pick(widget<QComboBox>(*panel(), "ComboBox10"), QStringLiteral("Мышь на позицию:"));
    ASSERT_TRUE(widget<IntervalTimer>(*form, "TimerMousePos")->enabled());
    // Leaving the command restores the program's title and the status bar's caption of the
    // selected command, here " B" with its leading blank.
    clickNode(2);
    EXPECT_FALSE(widget<IntervalTimer>(*form, "TimerMousePos")->enabled());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quenda"));
    EXPECT_EQ(form->statusText(), QStringLiteral(" B"));
}

TEST_F(EditingTest, TextFieldsAndKeyListsStoreTheirTextAsTyped) {
    startWithABC();
    customise(2);
    QTest::keyClicks(widget<QLineEdit>(*panel(), "Edit2"), QStringLiteral("/usr/bin/gedit"));
    QTest::keyClicks(widget<QLineEdit>(*panel(), "Edit7"), QStringLiteral("/tmp/ding.wav"));
    QTest::keyClicks(widget<QLineEdit>(*panel(), "Edit4"),
                     QStringLiteral("1234567"));  // five characters at most
    QTest::keyClicks(widget<QLineEdit>(*panel(), "Edit5"),
                     QStringLiteral("y9"));  // not checked here
    pick(widget<QComboBox>(*panel(), "ComboBox3"), QStringLiteral("Ctrl+"));
    type(widget<QComboBox>(*panel(), "ComboBox7"), QStringLiteral("Alt+"));
    pick(widget<QComboBox>(*panel(), "ComboBox4"), QStringLiteral("Delete"));
    type(widget<QComboBox>(*panel(), "ComboBox4"),
         QStringLiteral("x"));  // a typed text is stored as typed
    const Command& b = state.table.slot(2);
    EXPECT_EQ(b.file, QStringLiteral("/usr/bin/gedit"));
    EXPECT_EQ(b.fileSound, QStringLiteral("/tmp/ding.wav"));
    EXPECT_EQ(b.mousePosX, QStringLiteral("12345"));
    EXPECT_EQ(b.mousePosY, QStringLiteral("y9"));
    EXPECT_EQ(b.keyAdd, QStringLiteral("Ctrl+"));
    EXPECT_EQ(b.keyAdd1, QStringLiteral("Alt+"));
    // "x" was typed after the picked "Delete", so the stored key is the whole text of the list:
    // "Deletex".
    EXPECT_EQ(b.key, QStringLiteral("Deletex"));
    // The other commands are untouched.
    EXPECT_EQ(state.table.slot(1), command(QStringLiteral("A")));
    EXPECT_EQ(state.table.slot(3), command(QStringLiteral("C")));
    // Storing any field marks the table as changed.
    EXPECT_TRUE(state.changed);

    // Showing another command loads its values without storing anything.
    clickNode(1);
    EXPECT_TRUE(widget<QLineEdit>(*panel(), "Edit2")->text().isEmpty());
    EXPECT_EQ(state.table.slot(1), command(QStringLiteral("A")));
    clickNode(2);
    EXPECT_EQ(widget<QLineEdit>(*panel(), "Edit2")->text(), QStringLiteral("/usr/bin/gedit"));
    EXPECT_EQ(widget<QComboBox>(*panel(), "ComboBox4")->currentText(), QStringLiteral("Deletex"));

    // The key lists take no more than the command file keeps of them.
    customise(2);
    // Each list is cleared and given 30 characters, and only the first 25 are stored.
    for (QComboBox* list :
         {widget<QComboBox>(*panel(), "ComboBox3"), widget<QComboBox>(*panel(), "ComboBox7"),
          widget<QComboBox>(*panel(), "ComboBox4")}) {
        list->lineEdit()->clear();
        type(list, QString(30, QLatin1Char('k')));
    }
    EXPECT_EQ(b.keyAdd, QString(25, QLatin1Char('k')));
    EXPECT_EQ(b.keyAdd1, QString(25, QLatin1Char('k')));
    EXPECT_EQ(b.key, QString(25, QLatin1Char('k')));
}

TEST_F(EditingTest, PauseSecondsAcceptCommaAndPointAndRefuseOtherText) {
    startWithABC();
    customise(1);
    pick(widget<QComboBox>(*panel(), "ComboBox1"), QStringLiteral("Выполнение команды"));
    pick(widget<QComboBox>(*panel(), "ComboBox2"), QStringLiteral("Пауза:"));
    // The list shows comma decimals. "0,25" is stored in milliseconds: 0.25 × 1000 = 250.
    pick(widget<QComboBox>(*panel(), "ComboBox6"), QStringLiteral("0,25"));
    EXPECT_EQ(state.table.slot(1).pause, QStringLiteral("250"));
    pick(widget<QComboBox>(*panel(), "ComboBox6"), QStringLiteral("15"));
    EXPECT_EQ(state.table.slot(1).pause, QStringLiteral("15000"));

    // Typed seconds are converted when editing ends (Enter or leaving the field), not
    // at every keystroke: no error for an intermediate text, no value from one.
    QLineEdit* seconds = widget<QComboBox>(*panel(), "ComboBox6")->lineEdit();
    seconds->clear();
    errors.messages.clear();
    // Typing alone stores nothing: slot 1 still holds the 15000 from the 15 picked before.
    type(widget<QComboBox>(*panel(), "ComboBox6"), QStringLiteral("1.5"));
    EXPECT_EQ(state.table.slot(1).pause, QStringLiteral("15000"));
    // Return ends the editing and converts the text: 1.5 s becomes 1500 ms, with the point
    // accepted like the comma.
    QTest::keyClick(seconds, Qt::Key_Return);
    EXPECT_EQ(state.table.slot(1).pause, QStringLiteral("1500"));
    type(widget<QComboBox>(*panel(), "ComboBox6"),
         QStringLiteral("55"));  // "1.555": rounded to whole ms
    QTest::keyClick(seconds, Qt::Key_Return);
    EXPECT_EQ(state.table.slot(1).pause, QStringLiteral("1555"));

    // Intermediate texts, such as an empty field and a lone "-", raise no error and store nothing.
    seconds->clear();
    type(widget<QComboBox>(*panel(), "ComboBox6"), QStringLiteral("100"));
    QTest::keyClick(seconds, Qt::Key_Backspace);
    QTest::keyClick(seconds, Qt::Key_Backspace);
    QTest::keyClick(seconds, Qt::Key_Backspace);
    type(widget<QComboBox>(*panel(), "ComboBox6"), QStringLiteral("-"));
    QTest::keyClick(seconds, Qt::Key_Backspace);
    type(widget<QComboBox>(*panel(), "ComboBox6"), QStringLiteral("100"));
    EXPECT_EQ(state.table.slot(1).pause, QStringLiteral("1555")) << "nothing stored while typing";
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
    Q_EMIT seconds->editingFinished();  // the field is left
    EXPECT_EQ(errors.messages.size(), 1) << "100 s is more than the file keeps";
    EXPECT_EQ(state.table.slot(1).pause, QStringLiteral("1555"));
    Q_EMIT seconds->editingFinished();  // leaving again without typing converts nothing
    EXPECT_EQ(errors.messages.size(), 1);

    errors.messages.clear();
    seconds->clear();
    // A text that is not a number is reported only when editing ends, with one error, and the last
    // stored value stays.
    type(widget<QComboBox>(*panel(), "ComboBox6"), QStringLiteral("abc"));
    EXPECT_TRUE(errors.messages.isEmpty());
    QTest::keyClick(seconds, Qt::Key_Return);
    EXPECT_EQ(state.table.slot(1).pause, QStringLiteral("1555"));
    EXPECT_EQ(errors.messages, QStringList{"'abc' is not a valid floating point value"});

    // The summary reads the stored milliseconds back.
    seconds->clear();
    // "2,5" is stored as 2500, and the summary in Memo1 then shows it back in seconds.
    type(widget<QComboBox>(*panel(), "ComboBox6"), QStringLiteral("2,5"));
    QTest::keyClick(seconds, Qt::Key_Return);
    clickNode(1);
    EXPECT_EQ(state.table.slot(1).pause, QStringLiteral("2500"));
    EXPECT_TRUE(widget<QPlainTextEdit>(*panel(), "Memo1")
                    ->toPlainText()
                    .contains(QStringLiteral("Пауза 2")));
}

// Seconds typed and not yet ended (no Enter, the field not left) are taken by every
// action that saves, loads, closes, goes to the tray or runs a command (the questions
// about unsaved changes answered Save): the value is in the file, or the table.
TEST_F(EditingTest, TypedPauseSecondsAreTakenByEveryActionThatWouldLoseThem) {
    // Builds a Ctrl+key press sent to whichever widget has focus, so the shortcut comes while the
    // seconds field is still focused.
    const auto key = [](Qt::Key k) {
        return [k] { QTest::keyClick(QApplication::focusWidget(), k, Qt::ControlModifier); };
    };
    // Each case is an action that could lose seconds not yet converted. The last case runs the
    // reception path with command B's code, which saves nothing, so for that case the value is
    // checked in the table.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Ctrl+S", key(Qt::Key_S)},
        {"Save as", [&] { widget<QAction>(*form, "NsaveAs")->trigger(); }},
        {"Open", [&] { widget<QAction>(*form, "Nopen")->trigger(); }},
        {"Ctrl+Q", key(Qt::Key_Q)},
        {"Close box", [&] { form->close(); }},
        {"Run", [&] { widget<QAction>(*form, "NRun")->trigger(); }},
        {"A press of B", [&] {
             form->runner()->reception().Edit1.setText(QStringLiteral(" 42"));
             form->runner()->reception().Timer1Timer();
         }}};
    // The scripted prompts answer Save to the unsaved-changes question, give abc.pci for both Save
    // as and Open, and say yes to replacing the file.
    prompts.unsaved = Prompts::Unsaved::Save;
    prompts.saveName = path("abc.pci");
    prompts.yes = true;  // replace it
    prompts.openName = path("abc.pci");
    for (const auto& [action, act] : cases) {
        // Each case starts from a fresh form and a freshly written file, so one case's save cannot
        // feed the next.
        form.reset();
        Command b = command(QStringLiteral("B"));
        b.code = QStringLiteral(" 42");
        writeRemote("abc.pci", "Remote", {command("A", "Run command", "Pause:"), b});
        start(path("abc.pci"));
        customise(1);
        QComboBox* seconds = widget<QComboBox>(*panel(), "ComboBox6");
        form->activateWindow();
        // The window must be active for the focus to land in the seconds field.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        seconds->setFocus();
        seconds->lineEdit()->clear();
        type(seconds, QStringLiteral("2,5"));
        // The seconds field must still have the focus at this point: editingFinished has not
        // fired, so the pause is not yet stored.
        ASSERT_EQ(QApplication::focusWidget(), seconds) << "the seconds are still being edited";
        act();
        CommandTable saved;
        ASSERT_TRUE(CommandFile::loadFromFile(path("abc.pci"), saved).ok);
        // The saved file must hold 2500 for slot 1, except in the reception case, where the table
        // must hold it.
        EXPECT_EQ(
            std::string(action) == "A press of B" ? state.table.slot(1).pause : saved.slot(1).pause,
            "2500")
            << action;
        EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
    }
}

TEST_F(EditingTest, PickersFillTheirFieldsAndThePreviewPlaysTheSound) {
    startWithABC();
    customise(3);
    // The scripted prompt returns this name to the next open-file picker.
    prompts.openName = QStringLiteral("/usr/bin/xmessage");
    QTest::mouseClick(widget<QToolButton>(*panel(), "SpeedButton2"), Qt::LeftButton);
    ASSERT_EQ(prompts.count(ScriptedPrompts::Kind::OpenFile), 1);
    // SpeedButton2 picks the program file with a filter that names *.pci, and it fills both the
    // field and the slot.
    EXPECT_TRUE(prompts.asked.last().text.contains(QStringLiteral("*.pci")));
    EXPECT_EQ(widget<QLineEdit>(*panel(), "Edit2")->text(), QStringLiteral("/usr/bin/xmessage"));
    EXPECT_EQ(state.table.slot(3).file, QStringLiteral("/usr/bin/xmessage"));
    prompts.openName = QStringLiteral("/usr/share/sounds/ding.wav");
    // SpeedButton1 picks the sound with a *.wav filter. SpeedButton3 then plays the stored path
    // through the platform.
    QTest::mouseClick(widget<QToolButton>(*panel(), "SpeedButton1"), Qt::LeftButton);
    ASSERT_EQ(prompts.count(ScriptedPrompts::Kind::OpenFile), 2);
    EXPECT_TRUE(prompts.asked.last().text.contains(QStringLiteral("*.wav")));
    EXPECT_EQ(state.table.slot(3).fileSound, QStringLiteral("/usr/share/sounds/ding.wav"));
    QTest::mouseClick(widget<QToolButton>(*panel(), "SpeedButton3"), Qt::LeftButton);
    EXPECT_EQ(platform.calls.last(), QStringLiteral("playSound /usr/share/sounds/ding.wav"));

    // Cancel changes nothing; a path longer than the file keeps is refused.
    prompts.openName.clear();
    QTest::mouseClick(widget<QToolButton>(*panel(), "SpeedButton2"), Qt::LeftButton);
    EXPECT_EQ(state.table.slot(3).file, QStringLiteral("/usr/bin/xmessage"));
    // A path of 101 characters is refused with one error, and the stored path stays.
    prompts.openName = QStringLiteral("/") + QString(100, 'x');
    QTest::mouseClick(widget<QToolButton>(*panel(), "SpeedButton2"), Qt::LeftButton);
    EXPECT_EQ(state.table.slot(3).file, QStringLiteral("/usr/bin/xmessage"));
    EXPECT_EQ(errors.messages.size(), 1);
}

TEST_F(EditingTest, Panel2FollowsItsWidth) {
    startWithABC();
    customise(1);
    // After a resize, the pane's controls follow Panel2's width: the lists keep a margin of 124,
    // the text fields 141 or 161, and the picker buttons sit at fixed offsets from the right edge.
    form->resize(900, 500);
    // The short wait lets the resize and layout events run before the widths are read.
    QTest::qWait(10);
    const int w = widget<QFrame>(*panel(), "Panel2")->width();
    EXPECT_EQ(widget<QComboBox>(*panel(), "ComboBox1")->width(), w - 124);
    EXPECT_EQ(widget<TDropDownComboBox>(*panel(), "ComboBox5")->width(), w - 124);
    EXPECT_EQ(widget<QComboBox>(*panel(), "ComboBox10")->width(), w - 124);
    EXPECT_EQ(widget<QLineEdit>(*panel(), "Edit2")->width(), w - 141);
    EXPECT_EQ(widget<QLineEdit>(*panel(), "Edit6")->width(), w - 141);
    EXPECT_EQ(widget<QLineEdit>(*panel(), "Edit7")->width(), w - 161);
    EXPECT_EQ(widget<QToolButton>(*panel(), "SpeedButton2")->x(), w - 30);
    EXPECT_EQ(widget<QToolButton>(*panel(), "SpeedButton1")->x(), w - 49);
    EXPECT_EQ(widget<QToolButton>(*panel(), "SpeedButton3")->x(), w - 33);
}
