// File menu: Open, Save and Save As, with the file dialogs replaced by answers.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "core/command_file.h"
#include "editor/command_runner.h"
#include "editor/command_tree.h"
#include "editor/dialog_prompts.h"
#include "editor/property_panel.h"
#include "tests/forms/form_fixture.h"

// Each test starts from the remote that startWithRemote loads. The scripted prompts stand in for
// the file dialogs and questions, and they record every question asked.
class FileMenu : public FormTest {
  protected:
    void SetUp() override { startWithRemote(); }

    // Answers the save dialog with `name`; saveAsked() counts how often it was asked.
    void answerSave(const QString& name) { prompts.saveName = name; }
    // Counts only the save-name questions, not the open-name or yes/no ones.
    int saveAsked() const { return prompts.count(ScriptedPrompts::Kind::SaveFile); }
    // The table as a command file on disk loads back.
    CommandTable loadBack(const QString& fileName) {
        CommandTable table;
        // EXPECT rather than ASSERT, so a failed load still returns whatever the table holds and
        // the test goes on to its next checks.
        const CommandFile::FileResult loaded = CommandFile::loadFromFile(path(fileName), table);
        EXPECT_TRUE(loaded.ok) << loaded.error.toStdString();
        return table;
    }
    // Covers index 0, the header, through the last node, so two tables compare header and commands
    // in order.
    static QStringList captions(const CommandTable& table) {
        QStringList out;
        for (int k = 0; k < table.nodeCount(); ++k) {
            out << table.caption(k);
        }
        return out;
    }
};

TEST_F(FileMenu, OpenLoadsTheChosenFileAndRebuildsTheTree) {
    Command play;
    play.name = QStringLiteral("Play");
    play.typeAction = QStringLiteral("Key control");
    play.key = QStringLiteral("Space");
    // Stop copies Play's action and then replaces its name and key, so the two commands differ
    // only in those fields.
    Command stop = play;
    stop.name = QStringLiteral("Stop");
    stop.key = QStringLiteral("S");
    writeCommandFile("player.pci", QStringLiteral("Player"), {play, stop});
    // Mouse is selected first, so the checks below prove that the selection, the status bar and
    // the pane moved to the new file.
    clickNode(Remote::kMouse);

    prompts.openName = path("player.pci");
    widget<QAction>(*form, "Nopen")->trigger();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
    EXPECT_EQ(state.commandFilePath, path("player.pci"));
    // One header node plus two command nodes.
    ASSERT_EQ(tree()->nodeCount(), 3);
    EXPECT_EQ(node(0)->text(0), QStringLiteral("Player"));
    EXPECT_EQ(node(1)->text(0), QStringLiteral("Play"));
    EXPECT_EQ(node(2)->text(0), QStringLiteral("Stop"));
    EXPECT_TRUE(node(0)->isExpanded());
    EXPECT_EQ(tree()->selectedIndex(), 0);
    // The status text is the selected node's caption with a leading blank.
    EXPECT_EQ(form->statusText(), QStringLiteral(" Player"));
    EXPECT_EQ(state.table.slot(2).key, QStringLiteral("S"));
    // The old table's Mouse slot had a pointer position; the new table's slot 1 has none.
    EXPECT_EQ(state.table.slot(Remote::kMouse).mousePosX, QString()) << "the old table is gone";

    clickNode(2);
    // For the Stop command the pane shows two empty lines, then the action type and the key.
    EXPECT_EQ(memoLines(),
              (QStringList{"", "", " Тип действия: Управление клавишами", " Клавиши: S"}));
}

TEST_F(FileMenu, OpeningAHeaderOnlyFileSelectsItsHeader) {
    writeCommandFile("blank.pci", QStringLiteral("Новый пульт"), {});
    clickNode(Remote::kMouse);
    prompts.openName = path("blank.pci");
    widget<QAction>(*form, "Nopen")->trigger();
    // A file with no commands gives a tree of the header alone, and that header is selected.
    ASSERT_EQ(tree()->nodeCount(), 1);
    EXPECT_EQ(tree()->selectedIndex(), 0);
    EXPECT_EQ(form->statusText(), QStringLiteral(" Новый пульт"))
        << "the status bar must not keep a command of the file that was replaced";
}

TEST_F(FileMenu, CancellingOpenChangesNothing) {
    // An empty open name is how a cancelled dialog answers.
    prompts.openName.clear();
    widget<QAction>(*form, "Nopen")->trigger();
    EXPECT_TRUE(errors.messages.isEmpty());
    EXPECT_EQ(state.commandFilePath, path("remote.pci"));
    // The tree still holds the header plus every command of the remote.
    EXPECT_EQ(tree()->nodeCount(), 1 + Remote::kCount);
}

TEST_F(FileMenu, OpeningAMissingFileReportsItAndKeepsTheTree) {
    prompts.openName = path("vanished.pci");
    widget<QAction>(*form, "Nopen")->trigger();
    ASSERT_EQ(errors.messages.size(), 1);
    // The single error names the file that could not be read.
    EXPECT_TRUE(errors.messages[0].contains(path("vanished.pci")))
        << errors.messages[0].toStdString();
    EXPECT_EQ(state.commandFilePath, path("remote.pci"));
    ASSERT_EQ(tree()->nodeCount(), 1 + Remote::kCount);
    EXPECT_EQ(node(Remote::kKeys)->text(0), QStringLiteral("Клавиши"));
    // The Keys slot keeps its key from remote.pci, so the old table is intact.
    EXPECT_EQ(state.table.slot(Remote::kKeys).key, QStringLiteral("Delete"));
}

TEST_F(FileMenu, SaveWritesTheSettingsAndTheCommandFile) {
    // Both files are removed, so Save must create them rather than overwrite.
    QFile::remove(path("remote.pci"));
    QFile::remove(path("QUENDA.ini"));  // a missing file is created, not an error
    // The RightPanelW and RightPanelH values checked below come from this 720 x 480 size.
    form->resize(720, 480);
    widget<QAction>(*form, "Nsave")->trigger();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();

    const QByteArray ini = readBytes("QUENDA.ini");
    ASSERT_FALSE(ini.isEmpty());
    // The settings file uses CRLF line ends and begins with an empty line.
    EXPECT_TRUE(ini.startsWith("\r\nLeft: 111\r\nTop: 115\r\nLeftPanelW: 150\r\n"))
        << ini.left(60).toStdString();
    EXPECT_TRUE(ini.contains("\r\nRightPanelW: 720\r\nRightPanelH: 480\r\n"));
    EXPECT_TRUE(ini.contains("\r\nLoad file: " + path("remote.pci").toUtf8() + "\r\n"));
    EXPECT_TRUE(ini.contains("\r\nCom Number: COM 1\r\n"));
    EXPECT_TRUE(ini.contains("\r\nPause command: 120\r\n"));

    const QByteArray pci = readBytes("remote.pci");
    // The command file begins with the header's "Name: " line and ends with the last slot's sound
    // line followed by an empty line.
    EXPECT_TRUE(pci.startsWith("Name: ")) << pci.left(20).toStdString();
    EXPECT_TRUE(pci.endsWith("FileSound: \r\n\r\n"));
    const CommandTable saved = loadBack("remote.pci");
    EXPECT_EQ(captions(saved), captions(state.table));
    // Slots run from 1 to kCount; slot 0, the header, is covered by the caption comparison.
    for (int k = 1; k <= Remote::kCount; ++k) {
        EXPECT_TRUE(saved.slot(k) == state.table.slot(k)) << "slot " << k;
    }
    // With a known file name, Save asks for none.
    EXPECT_EQ(saveAsked(), 0);
}

TEST_F(FileMenu, SaveWithoutACommandFileNameAsksOnceAndKeepsTheName) {
    // Clearing the path leaves Save with no name to write to, so it must ask.
    state.commandFilePath.clear();  // as for a table begun with a new header
    answerSave(path("new-remote"));
    widget<QAction>(*form, "Nsave")->trigger();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
    EXPECT_EQ(saveAsked(), 1);
    // The answer had no extension, so ".pci" was appended, and that name became the current file.
    EXPECT_EQ(state.commandFilePath, path("new-remote.pci"));
    EXPECT_EQ(captions(loadBack("new-remote.pci")), captions(state.table));

    // The file is removed so that the second Save can only pass by writing it again under the
    // remembered name.
    QFile::remove(path("new-remote.pci"));
    widget<QAction>(*form, "Nsave")->trigger();
    EXPECT_EQ(saveAsked(), 1) << "the next Save writes to the remembered name";
    EXPECT_TRUE(QFile::exists(path("new-remote.pci")));
}

TEST_F(FileMenu, SaveAsAppendsTheExtensionOnlyWhenMissingAndKeepsTheCurrentFile) {
    // "copy" is written as copy.pci, while "other.pci" below is kept as given.
    answerSave(path("copy"));
    widget<QAction>(*form, "NsaveAs")->trigger();
    EXPECT_TRUE(QFile::exists(path("copy.pci")));
    EXPECT_EQ(captions(loadBack("copy.pci")), captions(state.table));

    answerSave(path("other.pci"));
    widget<QAction>(*form, "NsaveAs")->trigger();
    EXPECT_TRUE(QFile::exists(path("other.pci")));
    EXPECT_FALSE(QFile::exists(path("other.pci.pci")));

    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
    // Save As writes a copy; the file being edited stays remote.pci.
    EXPECT_EQ(state.commandFilePath, path("remote.pci"));
    EXPECT_EQ(saveAsked(), 2);
    // Save As writes no settings.
    EXPECT_FALSE(readBytes("QUENDA.ini").contains("other.pci"));
}

TEST_F(FileMenu, CancellingSaveAsWritesNothing) {
    // An empty save name is how a cancelled dialog answers.
    answerSave(QString());
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    widget<QAction>(*form, "NsaveAs")->trigger();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(FileMenu, SaveAsIntoAFolderThatCannotBeWrittenReportsTheError) {
    // The subfolder does not exist, so the write fails.
    const QString target = path("no-such-folder/copy.pci");
    answerSave(target);
    widget<QAction>(*form, "NsaveAs")->trigger();
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains(target)) << errors.messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(state.commandFilePath, path("remote.pci"));
}

TEST_F(FileMenu, SaveReportsACommandFileThatCannotBeWritten) {
    // The settings are written before the command file, so the settings survive when the command
    // file's write fails.
    state.commandFilePath = path("no-such-folder/remote.pci");
    widget<QAction>(*form, "Nsave")->trigger();
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains(state.commandFilePath))
        << errors.messages[0].toStdString();
    EXPECT_FALSE(readBytes("QUENDA.ini").isEmpty()) << "the settings were written first";
}

// The extension is added after the dialog, so the question about replacing a file
// is asked for the name really written; ".pci" in any letter case is kept.
TEST_F(FileMenu, SaveAsAsksBeforeReplacingTheFileTheExtensionNames) {
    // An existing tv.pci makes the name "tv" refer to a file that is already there once the
    // extension is added.
    writeCommandFile("tv.pci", QStringLiteral("Old TV"), {});
    const QByteArray old = readBytes("tv.pci");
    const auto asked = [this] { return prompts.texts(ScriptedPrompts::Kind::YesNo); };
    // The first answer to the replace question is No.
    prompts.yes = false;
    answerSave(path("tv"));
    widget<QAction>(*form, "NsaveAs")->trigger();
    ASSERT_EQ(asked().size(), 1);
    // The question names tv.pci, the name with the extension added, and not "tv".
    EXPECT_TRUE(asked()[0].contains(path("tv.pci"))) << asked()[0].toStdString();
    EXPECT_EQ(readBytes("tv.pci"), old) << "No keeps the file";

    prompts.yes = true;
    // saveName still holds "tv", so this Save As asks again, is answered Yes and replaces the
    // file.
    widget<QAction>(*form, "NsaveAs")->trigger();
    EXPECT_EQ(captions(loadBack("tv.pci")), captions(state.table));

    // The upper-case extension counts as present, and the file is new, so no replace question is
    // asked.
    answerSave(path("upper.PCI"));
    widget<QAction>(*form, "NsaveAs")->trigger();
    EXPECT_TRUE(QDir(dir.path()).entryList().contains("upper.PCI"));
    EXPECT_FALSE(QFile::exists(path("upper.PCI.pci")));
    EXPECT_EQ(asked().size(), 2) << "a new name asks nothing";
}

// A file with more commands than the table holds: the Save that would cut them off
// says so first, and the user may write anyway, write elsewhere or cancel.
TEST_F(FileMenu, SaveOverAFileWithCommandsLeftOutAsksFirst) {
    // 35 default commands are written, and the table holds 30 of them; the 5 left out are the
    // number the overflow question must name.
    writeCommandFile("big.pci", QStringLiteral("Big"), QList<Command>(35));
    const QByteArray original = readBytes("big.pci");
    prompts.openName = path("big.pci");
    widget<QAction>(*form, "Nopen")->trigger();
    ASSERT_EQ(state.table.commandCount(), 30);
    ASSERT_EQ(errors.messages.size(), 1) << "the load says what was left out";
    errors.messages.clear();

    const auto asked = [this] { return prompts.texts(ScriptedPrompts::Kind::Overflow); };
    // Cancel must leave big.pci byte for byte as it was.
    prompts.overflow = Prompts::Overflow::Cancel;
    widget<QAction>(*form, "Nsave")->trigger();
    ASSERT_EQ(asked().size(), 1);
    EXPECT_TRUE(asked()[0].contains(path("big.pci")) && asked()[0].contains(" 5 "))
        << asked()[0].toStdString();
    EXPECT_EQ(readBytes("big.pci"), original) << "Cancel writes nothing";

    // WriteElsewhere asks for a new name, "first30", and writes to first30.pci instead of big.pci.
    prompts.overflow = Prompts::Overflow::WriteElsewhere;
    answerSave(path("first30"));
    widget<QAction>(*form, "Nsave")->trigger();
    EXPECT_EQ(readBytes("big.pci"), original);
    EXPECT_EQ(loadBack("first30.pci").commandCount(), 30);
    // The file written elsewhere becomes the current file.
    EXPECT_EQ(state.commandFilePath, path("first30.pci"));
    // first30.pci already holds the whole table, so saving it asks no overflow question.
    widget<QAction>(*form, "Nsave")->trigger();
    EXPECT_EQ(asked().size(), 2) << "the new file holds the whole table";

    // openName is still big.pci, so this reloads it; the load's report of the 5 left out is
    // cleared.
    widget<QAction>(*form, "Nopen")->trigger();
    errors.messages.clear();
    // Write overwrites big.pci with the 30 commands the table holds.
    prompts.overflow = Prompts::Overflow::Write;
    widget<QAction>(*form, "Nsave")->trigger();
    EXPECT_EQ(asked().size(), 3);
    EXPECT_EQ(loadBack("big.pci").commandCount(), 30);
    // Once big.pci holds exactly the table's commands, a further Save has nothing left to ask
    // about.
    widget<QAction>(*form, "Nsave")->trigger();
    EXPECT_EQ(asked().size(), 3) << "nothing more to lose";
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
}

// Settings that cannot be written keep nothing else from the disk: each failure is
// reported on its own.
TEST_F(FileMenu, SaveWritesTheCommandFileWhenTheSettingsCannotBeWritten) {
    ASSERT_TRUE(QFile::remove(path("QUENDA.ini")));
    // A folder where the settings file belongs makes writing the settings fail.
    ASSERT_TRUE(QDir().mkpath(path("QUENDA.ini")));  // a folder in the file's place
    // The command file is removed, so loadBack proves Save still wrote it after the settings
    // failed.
    QFile::remove(path("remote.pci"));
    widget<QAction>(*form, "Nsave")->trigger();
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains(path("QUENDA.ini")))
        << errors.messages[0].toStdString();
    EXPECT_EQ(captions(loadBack("remote.pci")), captions(state.table));

    // Closing with Save: the table is saved, so the window closes.
    errors.messages.clear();
    // A change is marked, so closing asks about unsaved changes and is answered Save.
    state.changed = true;
    prompts.unsaved = Prompts::Unsaved::Save;
    // close() returns true because the command file was saved; the settings failure is reported
    // again as the only error.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Unsaved), 1);
    EXPECT_EQ(errors.messages.size(), 1);
}

// Settings that could not be read at start are the defaults only: Save leaves the file
// as it is unless the settings dialog changed them, and even then while the file does
// not read, saying so.
TEST_F(FileMenu, SaveLeavesASettingsFileThatCouldNotBeReadAsItIs) {
    QFile ini(path("QUENDA.ini"));
    // 1 << 21 is 2097152 bytes of newlines, the content the start-up is taken to have been unable
    // to read.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly) && ini.write(QByteArray(1 << 21, '\n')) > 0);
    ini.close();
    state.settingsFileUnread = true;            // as the start-up leaves it
    // Errors accumulate across the loop: the first pass adds none, the second adds one, and the
    // file keeps its size in both.
    for (const bool changed : {false, true}) {  // true: the settings dialog's OK
        state.settingsChanged = changed;
        widget<QAction>(*form, "Nsave")->trigger();
        EXPECT_EQ(readBytes("QUENDA.ini").size(), 1 << 21);
        EXPECT_EQ(errors.messages.size(), changed ? 1 : 0);
    }
    // value(0) gives an empty string when there is no message, so this check also fails when no
    // error was reported.
    EXPECT_TRUE(errors.messages.value(0).contains(QStringLiteral("not saved over this file")));
}

// Open replaces the table: unsaved edits are settled first, as when closing.
TEST_F(FileMenu, OpenAsksAboutUnsavedChanges) {
    writeCommandFile("other.pci", QStringLiteral("Other"), {});
    prompts.openName = path("other.pci");
    // Marking a change makes Open ask before it replaces the table.
    state.changed = true;
    const auto asked = [this] { return prompts.count(ScriptedPrompts::Kind::Unsaved); };
    // Cancel keeps the current file and the full tree.
    prompts.unsaved = Prompts::Unsaved::Cancel;
    widget<QAction>(*form, "Nopen")->trigger();
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(state.commandFilePath, path("remote.pci"));
    EXPECT_EQ(tree()->nodeCount(), 1 + Remote::kCount);

    // Discard lets Open replace the table with the header-only file.
    prompts.unsaved = Prompts::Unsaved::Discard;
    widget<QAction>(*form, "Nopen")->trigger();
    EXPECT_EQ(asked(), 2);
    EXPECT_EQ(state.commandFilePath, path("other.pci"));
    EXPECT_EQ(tree()->nodeCount(), 1);
}

// The remote's switch and the sleep timer's load replace the table too: in the editor
// unsaved changes are settled first as for Open, and Cancel keeps them, said. In the
// tray no question may wait: the table keeps them, said.
TEST_F(FileMenu, RemoteSwitchAndTimerLoadNeverDropChangesUnasked) {
    QList<Command> commands = Remote::commands();
    // The list is 0-based while slots start at 1, hence the - 1. Giving the Browser command a file
    // makes its code load radio.pci.
    commands[Remote::kBrowser - 1].file = path("radio.pci");  // its code switches
    Command off;
    off.name = QStringLiteral("Off");
    writeCommandFile("radio.pci", QStringLiteral("Radio"), {off});
    Reception& reception = form->runner()->reception();
    using U = Prompts::Unsaved;
    // timer chooses the sleep timer's load over the code switch; inTray runs the case from the
    // tray; answer is the reply to the unsaved question; loaded is whether radio.pci should
    // replace the table.
    const struct {
        bool timer, inTray;
        U answer;
        bool loaded;
    } cases[] = {{false, false, U::Cancel, false}, {false, false, U::Save, true},
                 {true, false, U::Cancel, false},  {true, false, U::Discard, true},
                 {false, true, U::Save, false},    {true, true, U::Save, false}};
    for (const auto& c : cases) {
        // The case's index, printed with each failed check.
        const int at = int(&c - cases);
        // A case that left the program in the tray is brought back to the editor before the next
        // one starts.
        if (state.inTray == QLatin1String("yes")) {
            form->RxTrayIcon1DblClick();
        }
        // Each case reopens a freshly written remote.pci, discarding the previous case's changes,
        // then sets a sound file on Keys so the table holds an unsaved change.
        writeCommandFile("remote.pci", Remote::kHeader, commands);
        prompts.unsaved = U::Discard;
        prompts.openName = path("remote.pci");
        widget<QAction>(*form, "Nopen")->trigger();
        clickNode(Remote::kKeys);
        widget<QAction>(*form, "Natt")->trigger();
        widget<QLineEdit>(*panel(), "Edit7")->setText(QStringLiteral("/tmp/new.wav"));
        if (c.inTray) {  // discarded on the way to the tray, but the file was gone
            QFile::remove(path("remote.pci"));
            widget<QAction>(*form, "NRun")->trigger();
            writeCommandFile("remote.pci", Remote::kHeader, commands);
        }
        errors.messages.clear();
        // The count before the load, so only the question raised by this load is checked.
        const int asked = prompts.count(ScriptedPrompts::Kind::Unsaved);
        prompts.unsaved = c.answer;
        // The timer's file and command are set in every case, but only Timer5Timer uses them.
        state.timerCommandFile = path("radio.pci");
        state.timerCommandName = off.name;
        if (c.timer) {
            reception.Timer5Timer();
        } else {
            // The Browser command's code is put in the reception field, and Timer1Timer then acts
            // on it as a received code.
            reception.Edit1.setText(commands[Remote::kBrowser - 1].code);
            reception.Timer1Timer();
        }
        // Only the editor asks; from the tray the load is refused without a question.
        EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Unsaved), asked + (c.inTray ? 0 : 1)) << at;
        EXPECT_EQ(state.table.caption(0), c.loaded ? QStringLiteral("Radio") : Remote::kHeader)
            << at;
        EXPECT_EQ(state.changed, !c.loaded) << at;
        // The sound file reaches remote.pci only when Save was the answer and the load went ahead.
        // A Save answer from the tray is never asked, so nothing is written.
        EXPECT_EQ(readBytes("remote.pci").contains("new.wav"), c.answer == U::Save && c.loaded)
            << at;
        if (!c.loaded) {
            // When the load is refused, the edit stays in the table and one message says radio.pci
            // was not loaded.
            EXPECT_EQ(state.table.slot(Remote::kKeys).fileSound, "/tmp/new.wav") << at;
            ASSERT_EQ(errors.messages.size(), 1) << at;
            EXPECT_TRUE(errors.messages[0].contains(path("radio.pci") + " was not loaded"))
                << errors.messages[0].toStdString();
        } else {
            EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join('\n').toStdString();
        }
    }
}

// After an Open the pane shows the new file's header, not a command of the old one.
TEST_F(FileMenu, OpenRefreshesThePaneFromTheNewSelection) {
    clickNode(Remote::kMouse);
    // The Mouse command's pane shows its values, among them 100.
    ASSERT_TRUE(memoLines().join('\n').contains(QStringLiteral("100")));
    writeCommandFile("other.pci", QStringLiteral("Other"), {Command()});
    prompts.openName = path("other.pci");
    widget<QAction>(*form, "Nopen")->trigger();
    // The new selection is the header, so the pane holds a single empty line.
    EXPECT_EQ(memoLines(), QStringList{QString()});
    EXPECT_TRUE(widget<QLineEdit>(*panel(), "Edit4")->text().isEmpty())
        << "no control keeps the old command";
}

// The file dialogs open in the current command file's folder, else in the program
// folder; the save dialog leaves the question about replacing to the program.
TEST_F(FileMenu, FileDialogsStartInTheCommandFilesFolder) {
    ASSERT_TRUE(QDir().mkpath(path("remotes")));
    // The folder exists but tv.pci need not, because only the path's folder is used.
    state.commandFilePath = path("remotes/tv.pci");
    QString folder;
    bool confirmsOverwrite = true;
    auto rejectDialog = [&] {
        // The queued call runs inside the file dialog's own event loop. It waits for the modal
        // QFileDialog, records its folder and its overwrite option, and then rejects it.
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor(
                [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); });
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            folder = dialog->directory().absolutePath();
            confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            dialog->reject();
        });
    };
    // The window asks with its folder; the program's dialogs open there.
    DialogPrompts dialogs;
    dialogs.setWindow(form.get());
    // The scripted prompts record the folder and text the window asks with; those are then passed
    // to the real DialogPrompts to see where QFileDialog opens.
    widget<QAction>(*form, "Nopen")->trigger();
    ASSERT_EQ(prompts.asked.size(), 1);
    rejectDialog();
    // A rejected dialog gives an empty name.
    EXPECT_EQ(dialogs.openFileName(prompts.asked[0].folder, prompts.asked[0].text), QString());
    EXPECT_EQ(folder, path("remotes"));

    // With no command file, the dialogs open in the program folder.
    state.commandFilePath.clear();
    widget<QAction>(*form, "NsaveAs")->trigger();
    ASSERT_EQ(prompts.asked.size(), 2);
    rejectDialog();
    EXPECT_EQ(dialogs.saveFileName(prompts.asked[1].folder, prompts.asked[1].text), QString());
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    // The save dialog does not confirm overwriting itself, because the program asks that question
    // about the name it will actually write.
    EXPECT_FALSE(confirmsOverwrite);
}
