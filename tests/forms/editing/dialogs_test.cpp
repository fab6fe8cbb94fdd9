// The header and command dialogs, delete, and the question on closing.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/command_file.h"
#include "core/dialog_placement.h"
#include "editing_fixture.h"

#include "editor/character_limit.h"
#include "editor/command_editor.h"
#include "editor/command_tree.h"
#include "editor/editing_rules.h"
#include "editor/name_dialogs.h"

namespace {

// Loads the file at path into a fresh CommandTable and returns every node's caption in order, so a
// check can compare what reached the disk with the tree's captions. A load that fails returns a
// single marker entry, so a failed read shows up as a mismatch and not as an empty list.
QStringList fileCaptions(const QString& path) {
    CommandTable table;
    if (!CommandFile::loadFromFile(path, table).ok) {
        return {QStringLiteral("<unreadable>")};
    }
    QStringList captions;
    for (int node = 0; node < table.nodeCount(); ++node) {
        captions << table.caption(node);
    }
    return captions;
}

}  // namespace

TEST_F(EditingTest, NewHeaderDialogCreatesTheRootAndSwitchesTheMenus) {
    start();
    ASSERT_EQ(tree()->nodeCount(), 0);
    // Emitting aboutToShow by hand runs the menu's update before it would be shown. With an empty
    // tree, Nnpu must be enabled before it is triggered.
    widget<QMenu>(*form, "Nser")->aboutToShow();  // "Сервис" opened: the tree is empty
    ASSERT_TRUE(widget<QAction>(*form, "Nnpu")->isEnabled());

    // The queued answer is used by the next name dialog. The false here cancels it, so the tree
    // stays empty, Nnpu stays on, Nnco stays off and nothing counts as changed.
    answerNameDialog(QString(), false);  // Cancel
    widget<QAction>(*form, "Nnpu")->trigger();
    EXPECT_EQ(tree()->nodeCount(), 0);
    EXPECT_TRUE(widget<QAction>(*form, "Nnpu")->isEnabled());
    EXPECT_FALSE(widget<QAction>(*form, "Nnco")->isEnabled());
    EXPECT_FALSE(state.changed);

    // An empty answer accepts whatever the dialog offers, here "New header", which becomes the
    // root's caption. After that Nnpu is off, Nnco is on, and the changed flag is set.
    answerNameDialog(QString());  // OK with the text the dialog offers
    widget<QAction>(*form, "Nnpu")->trigger();
    EXPECT_EQ(treeCaptions(), QStringList{"New header"});
    EXPECT_FALSE(widget<QAction>(*form, "Nnpu")->isEnabled());
    EXPECT_TRUE(widget<QAction>(*form, "Nnco")->isEnabled());
    EXPECT_TRUE(state.changed);

    // The cancelled opening is recorded too, so there are two entries. Only the first one's object
    // name, texts, size and position are checked.
    ASSERT_EQ(dialogsSeen.size(), 2);
    const DialogSeen& seen = dialogsSeen[0];
    EXPECT_EQ(seen.objectName, QStringLiteral("TNewPultF"));
    EXPECT_EQ(seen.title, QStringLiteral("Новый заголовок"));
    EXPECT_EQ(seen.label, QStringLiteral("Наименование:"));
    EXPECT_EQ(seen.textAtOpen, QStringLiteral("New header"));
    EXPECT_EQ(seen.size, QSize(170, 91));
    // The expected position is what DialogPlacement::over gives for the form's frame and the
    // dialog's frame size.
    EXPECT_EQ(seen.pos, DialogPlacement::over(form->frameGeometry(),
                                              widget<TNewPultF>(*form, "TNewPultF")->frameSize()));
}

TEST_F(EditingTest, DialogsHaveTheirTextsAndKeepTheLastEntry) {
    startWithABC();
    clickNode(2);
    answerNameDialog(QStringLiteral("D"));
    widget<QAction>(*form, "Nnco")->trigger();
    // With an empty answer the dialog keeps its offered text. For this second new-command dialog,
    // opened by N2, the offered text is the "D" entered last time, not the default.
    answerNameDialog(QString());  // reopened: offers the last text entered
    widget<QAction>(*form, "N2")->trigger();
    // Cancelling the rename leaves the captions alone, but the record still holds the text the
    // dialog offered.
    answerNameDialog(QString(), false);
    widget<QAction>(*form, "N8")->trigger();
    ASSERT_EQ(dialogsSeen.size(), 3);
    EXPECT_EQ(dialogsSeen[0].objectName, QStringLiteral("TNewCommandF"));
    EXPECT_EQ(dialogsSeen[0].title, QStringLiteral("Новая команда"));
    EXPECT_EQ(dialogsSeen[0].textAtOpen, QStringLiteral("New command"));
    EXPECT_EQ(dialogsSeen[0].size, QSize(172, 93));
    EXPECT_EQ(dialogsSeen[1].textAtOpen, QStringLiteral("D"));
    EXPECT_EQ(dialogsSeen[2].objectName, QStringLiteral("TRenameCommandF"));
    EXPECT_EQ(dialogsSeen[2].title, QStringLiteral("Переименовать"));
    EXPECT_EQ(dialogsSeen[2].label, QStringLiteral("Переименовать:"));
    EXPECT_EQ(dialogsSeen[2].size, QSize(172, 93));
    // The rename dialog offers the selected node's caption: the header now.
    EXPECT_EQ(dialogsSeen[2].textAtOpen, QStringLiteral("Remote"));
    // The dialog objects stay findable on the form after they close, so their button texts can
    // still be read here.
    EXPECT_EQ(
        widget<QPushButton>(*widget<TRenameCommandF>(*form, "TRenameCommandF"), "Button2")->text(),
        QStringLiteral("Отмена"));
    EXPECT_EQ(
        widget<QPushButton>(*widget<TRenameCommandF>(*form, "TRenameCommandF"), "Button1")->text(),
        QStringLiteral("OK"));
}

TEST_F(EditingTest, NewCommandTakesTheNextSlotEmptyAndLeavesTheHeaderSelected) {
    startWithABC();
    customise(2);
    // B is given an action type and a file in the pane before the new command is added, so the
    // check can see that these stay with B.
    pick(widget<QComboBox>(*panel(), "ComboBox1"), QStringLiteral("Выполнение команды"));
    QTest::keyClicks(widget<QLineEdit>(*panel(), "Edit2"), QStringLiteral("/usr/bin/b"));
    // A stray value above the last command, as a hand-edited file can leave.
    state.table.slot(4).file = QStringLiteral("stray");

    answerNameDialog(QStringLiteral("D"));
    widget<QAction>(*form, "Nnco")->trigger();
    EXPECT_EQ(treeCaptions(), (QStringList{"Remote", "A", "B", "C", "D"}));
    // A default Command with only its name set. Slot 4 must equal it, so the stray file value is
    // wiped and not inherited by D.
    Command expected;
    expected.name = QStringLiteral("D");
    EXPECT_EQ(state.table.slot(4), expected);
    // After the add, the header at index 0 is selected and expanded, not the new node.
    EXPECT_EQ(tree()->selectedIndex(), 0);
    EXPECT_TRUE(tree()->nodeAt(0)->isExpanded());
    // The selection change returned the pane to view mode and named the header.
    EXPECT_FALSE(widget<QFrame>(*panel(), "Panel2")->isVisible());
    EXPECT_EQ(form->statusText(), QStringLiteral(" Remote"));
    // The controls are emptied; what B was given stays in B's slot.
    EXPECT_TRUE(widget<QComboBox>(*panel(), "ComboBox1")->currentText().isEmpty());
    EXPECT_TRUE(widget<QLineEdit>(*panel(), "Edit2")->text().isEmpty());
    EXPECT_TRUE(widget<QComboBox>(*panel(), "ComboBox6")->currentText().isEmpty());
    EXPECT_EQ(state.table.slot(2).file, QStringLiteral("/usr/bin/b"));
    // The combo displayed the Russian item text, but the slot stores "Run command", so the table
    // keeps a value other than the visible text.
    EXPECT_EQ(state.table.slot(2).typeAction, QStringLiteral("Run command"));
    EXPECT_TRUE(state.changed);
}

TEST_F(EditingTest, ThirtyFirstCommandIsRefusedWithAMessage) {
    QList<Command> thirty;
    // C1 to C30 fill exactly the thirty commands the limit allows.
    for (int k = 1; k <= 30; ++k) {
        thirty << command(QStringLiteral("C%1").arg(k));
    }
    writeRemote(QStringLiteral("full.pci"), QStringLiteral("Full"), thirty);
    start(path(QStringLiteral("full.pci")));
    // Node 30 is the last command, because node 0 is the header.
    clickNode(30);
    answerNameDialog(QStringLiteral("One too many"));
    widget<QAction>(*form, "Nnco")->trigger();
    // No dialog was recorded, so the limit is checked before the name dialog would open. The
    // queued answer is never used.
    EXPECT_TRUE(dialogsSeen.isEmpty());  // refused before asking for a name
    // 31 nodes are the header plus the thirty commands.
    EXPECT_EQ(tree()->nodeCount(), 31);
    EXPECT_EQ(state.table.commandCount(), 30);
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains(QStringLiteral("at most 30 commands")));
    EXPECT_FALSE(state.changed);
}

TEST_F(EditingTest, RenameChangesOnlyTheTreeCaption) {
    startWithABC();
    clickNode(2);
    answerNameDialog(QStringLiteral("E"));
    // F2 on the tree must open the rename dialog, the same one that N8 opens.
    QTest::keyClick(tree(), Qt::Key_F2);  // as the context menu's "Rename"
    EXPECT_EQ(treeCaptions(), (QStringList{"Remote", "A", "E", "C"}));
    // Only the caption changes. The slot's name stays "B", so findByName("B") still finds slot 2.
    EXPECT_EQ(state.table.caption(2), QStringLiteral("E"));
    EXPECT_EQ(state.table.slot(2).name, QStringLiteral("B"));  // lookups keep the old name
    EXPECT_EQ(state.table.findByName(QStringLiteral("B")), QList<int>{2});
    EXPECT_EQ(form->statusText(), QStringLiteral(" B"));  // until the selection changes
    EXPECT_TRUE(state.changed);
    // Save writes the new caption.
    form->NsaveClick();
    EXPECT_EQ(fileCaptions(path(QStringLiteral("abc.pci"))),
              (QStringList{"Remote", "A", "E", "C"}));
    EXPECT_FALSE(state.changed);
}

// A blank name would give a node nobody can tell apart: OK is off, and neither its
// click nor Enter closes the dialog.
TEST_F(EditingTest, NameDialogsRefuseABlankName) {
    startWithABC();
    clickNode(2);
    // The same blank-name check runs for Nnco and N8. Both use an Edit1 field and a Button1
    // button.
    for (const char* item : {"Nnco", "N8"}) {  // new command, rename
        // whileShown takes over showing the dialog. exec blocks until the dialog closes, so the
        // edits are posted with singleShot(0) and run inside exec's event loop.
        prompts.whileShown = [](QDialog& dialog) {
            QTimer::singleShot(0, &dialog, [&dialog] {
                // Two spaces count as blank, not only an empty field.
                widget<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("  "));
                QTest::mouseClick(widget<QPushButton>(dialog, "Button1"), Qt::LeftButton);
                QTest::keyClick(widget<QLineEdit>(dialog, "Edit1"), Qt::Key_Return);
                EXPECT_TRUE(dialog.isVisible());
                // After both attempts the dialog is still open. reject closes it so that exec
                // returns and the loop goes on.
                dialog.reject();
            });
            dialog.exec();
        };
        widget<QAction>(*form, item)->trigger();
    }
    EXPECT_EQ(treeCaptions(), (QStringList{"Remote", "A", "B", "C"}));
}

TEST_F(EditingTest, DeleteAsksThenWritesAndReloads) {
    writeRemote(QStringLiteral("abc.pci"), QStringLiteral("Remote"),
                {command(QStringLiteral("A")), command(QStringLiteral("B")),
                 command(QStringLiteral("C"), QStringLiteral("Combination command"))});
    start(path(QStringLiteral("abc.pci")));
    // C's combination names B. After the delete it must move into slot 2 unchanged, so deleting
    // does not rewrite other commands' combinations.
    state.table.slot(3).commandCombination = QStringLiteral("1.A 2.B 3.C");
    // Fixed message texts let the whole question be compared. It is built as prompt + ": \"" +
    // caption + "\" ?", e.g. "Delete the command" with B gives: Delete the command: "B" ?
    state.messages.set(Messages::Id::DeleteTitle, QStringLiteral("Delete"));
    state.messages.set(Messages::Id::DeletePrompt, QStringLiteral("Delete the command"));
    clickNode(2);
    // Memo1 shows B's data now, so it can later be seen to empty once B is gone.
    ASSERT_FALSE(widget<QPlainTextEdit>(*panel(), "Memo1")->toPlainText().isEmpty());
    QTest::keyClick(tree(), Qt::Key_Delete);  // as the context menu's "Delete"; No
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].title + QLatin1Char('|') + prompts.asked[0].text,
              QStringLiteral("Delete|Delete the command: \"B\" ?"));
    EXPECT_EQ(treeCaptions(), (QStringList{"Remote", "A", "B", "C"}));
    EXPECT_EQ(fileCaptions(path(QStringLiteral("abc.pci"))),
              (QStringList{"Remote", "A", "B", "C"}));

    // With Yes, N9 removes B, writes the file and reloads it. C moves down to slot 2, the header
    // is selected, and changed is false because the file matches the tree.
    prompts.yes = true;
    widget<QAction>(*form, "N9")->trigger();
    EXPECT_EQ(treeCaptions(), (QStringList{"Remote", "A", "C"}));
    EXPECT_EQ(fileCaptions(path(QStringLiteral("abc.pci"))), (QStringList{"Remote", "A", "C"}));
    EXPECT_EQ(state.table.slot(2).name, QStringLiteral("C"));
    EXPECT_EQ(state.table.slot(2).commandCombination, QStringLiteral("1.A 2.B 3.C"));
    EXPECT_EQ(tree()->selectedIndex(), 0);
    EXPECT_TRUE(widget<QPlainTextEdit>(*panel(), "Memo1")->toPlainText().isEmpty())
        << "the deleted command is not shown";
    EXPECT_FALSE(state.changed);
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(EditingTest, DeleteWithOnlyTheHeaderAsksNothing) {
    writeRemote(QStringLiteral("empty.pci"), QStringLiteral("Remote"), {});
    start(path(QStringLiteral("empty.pci")));
    // With only the header, the header is the selection. The delete neither asks nor removes it.
    tree()->selectIndex(0);
    prompts.yes = true;
    widget<QAction>(*form, "N9")->trigger();
    EXPECT_EQ(prompts.asked.size(), 0);
    EXPECT_EQ(treeCaptions(), QStringList{"Remote"});
}

TEST_F(EditingTest, DeleteWithNoFileNamedAsksForANameFirst) {
    start();
    answerNameDialog(QStringLiteral("Remote"));
    widget<QAction>(*form, "Nnpu")->trigger();
    for (const char* name : {"A", "B"}) {
        answerNameDialog(QLatin1String(name));
        widget<QAction>(*form, "Nnco")->trigger();
    }
    prompts.yes = true;
    clickNode(1);

    // An empty save name stands for a name prompt that gives nothing. The delete is dropped, the
    // tree keeps A, and no file path is set.
    prompts.saveName.clear();  // the name is not given: no delete
    widget<QAction>(*form, "N9")->trigger();
    EXPECT_EQ(treeCaptions(), (QStringList{"Remote", "A", "B"}));
    EXPECT_TRUE(state.commandFilePath.isEmpty());

    const QString named = path(QStringLiteral("new"));
    prompts.saveName = named;
    widget<QAction>(*form, "N9")->trigger();
    // The given name gets ".pci" appended. The file is written there and the path is kept.
    const QString file = named + QStringLiteral(".pci");
    EXPECT_EQ(treeCaptions(), (QStringList{"Remote", "B"}));
    EXPECT_EQ(fileCaptions(file), (QStringList{"Remote", "B"}));
    EXPECT_EQ(state.commandFilePath, file);  // the next Save writes there too
    EXPECT_FALSE(state.changed);
}

TEST_F(EditingTest, FailedDeleteLeavesTreeTableAndFileAsTheyWere) {
    startWithABC();
    // The file's bytes are taken before anything happens, or an empty array if it won't open, for
    // the byte-for-byte comparison at the end.
    const QByteArray before = [this] {
        QFile file(path(QStringLiteral("abc.pci")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    clickNode(2);
    answerNameDialog(QStringLiteral("E"));
    widget<QAction>(*form, "N8")->trigger();  // an unsaved rename
    // The file's place is taken by a folder: the write fails.
    state.commandFilePath = path(QStringLiteral("folder.pci"));
    // A folder at the target path makes opening it for writing fail.
    ASSERT_TRUE(QDir().mkpath(state.commandFilePath));
    prompts.yes = true;
    widget<QAction>(*form, "N9")->trigger();
    ASSERT_EQ(errors.messages.size(), 1);
    // After the failed write the tree keeps the unsaved "E", B's slot is intact and the changes
    // still count as unsaved. abc.pci itself is untouched.
    EXPECT_EQ(treeCaptions(), (QStringList{"Remote", "A", "E", "C"}));
    EXPECT_EQ(state.table.slot(2).name, QStringLiteral("B"));  // never left emptied
    EXPECT_TRUE(state.changed);
    QFile file(path(QStringLiteral("abc.pci")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(EditingTest, ClosingAsksOnlyWhenChangesAreUnsaved) {
    startWithABC();
    // Counts only the prompts of the Unsaved kind that have been asked so far.
    const auto asked = [this] { return prompts.count(ScriptedPrompts::Kind::Unsaved); };
    prompts.unsaved = Prompts::Unsaved::Cancel;

    // Nothing changed: closes at once.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(asked(), 0);
    // The form is shown again after each close that succeeds, so the next close really runs.
    form->show();

    customise(1);
    QTest::keyClicks(widget<QLineEdit>(*panel(), "Edit2"), QStringLiteral("/usr/bin/a"));
    ASSERT_TRUE(state.changed);
    // close returns false when the unsaved question is answered with Cancel, and the form stays
    // visible.
    EXPECT_FALSE(form->close());  // Cancel
    EXPECT_EQ(asked(), 1);
    EXPECT_TRUE(form->isVisible());

    // A Save that fails asks again, naming the file; the user may cancel then.
    const QString file = state.commandFilePath;
    state.commandFilePath = path(QStringLiteral("folder.pci"));
    ASSERT_TRUE(QDir().mkpath(state.commandFilePath));
    prompts.asked.clear();
    // unsavedFirst answers the first questions in order. Later questions get prompts.unsaved,
    // still Cancel, so the second question, asked after the save fails, is cancelled.
    prompts.unsavedFirst = {Prompts::Unsaved::Save};  // then Cancel
    EXPECT_FALSE(form->close());
    const QStringList questions = prompts.texts(ScriptedPrompts::Kind::Unsaved);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[1].contains(state.commandFilePath)) << questions[1].toStdString();
    EXPECT_TRUE(state.changed);
    // The failed save left an error message, which is cleared before the next steps.
    errors.messages.clear();
    prompts.unsaved = Prompts::Unsaved::Save;

    state.commandFilePath = file;
    // With the real path back, the Save answer writes the file, clears the flag and lets the close
    // go through.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(state.changed);
    CommandTable saved;
    ASSERT_TRUE(CommandFile::loadFromFile(file, saved).ok);
    EXPECT_EQ(saved.slot(1).file, QStringLiteral("/usr/bin/a"));

    form->show();
    QTest::keyClicks(widget<QLineEdit>(*panel(), "Edit2"), QStringLiteral("x"));
    prompts.unsaved = Prompts::Unsaved::Discard;
    EXPECT_TRUE(form->close());
    // Discard closes without writing, so the flag stays set.
    EXPECT_TRUE(state.changed);  // discarded, not saved
}

TEST_F(EditingTest, LoadingClearsTheChangedFlag) {
    startWithABC();
    customise(1);
    // Typing into Edit4 is enough to mark the table as changed.
    QTest::keyClicks(widget<QLineEdit>(*panel(), "Edit4"), QStringLiteral("12"));
    ASSERT_TRUE(state.changed);
    prompts.openName = path(QStringLiteral("abc.pci"));
    prompts.unsaved = Prompts::Unsaved::Discard;
    // NopenClick meets the unsaved question, takes Discard, loads abc.pci again and clears the
    // flag.
    form->NopenClick();
    EXPECT_FALSE(state.changed);
    // Edits of the header's slot are never stored, so they change nothing to save.
    tree()->selectIndex(0);
    // Natt is enabled by hand, then NattClick is called on the editor, so the header's fields can
    // be edited at all.
    widget<QAction>(*form, "Natt")->setEnabled(true);
    form->editor().NattClick();
    QTest::keyClicks(widget<QLineEdit>(*panel(), "Edit2"), QStringLiteral("/x"));
    // The typed text does land in slot 0, yet the changed flag stays false.
    EXPECT_EQ(state.table.slot(0).file, QStringLiteral("/x"));
    EXPECT_FALSE(state.changed);
}

// Text fields count characters as the files do: a character outside the basic plane
// fits whole where one character is left, and is refused whole where none is.
TEST(CharacterLimit, CountsCharactersAndNeverKeepsHalfOfOne) {
    // One code point outside the basic plane, which takes two UTF-16 units in a QString.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    QLineEdit edit;
    limitToCharacters(&edit, 3);
    edit.insert(QStringLiteral("ab"));
    // "ab" plus the smile is three characters though four UTF-16 units, so it fits, and the
    // following "c" is refused.
    edit.insert(smile);
    EXPECT_EQ(edit.text(), QStringLiteral("ab") + smile);
    edit.insert(QStringLiteral("c"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab") + smile);

    edit.clear();
    edit.insert(QStringLiteral("abc"));
    edit.insert(smile);
    // With "abc" the limit is reached, so the smile is rejected whole, and no lone half of its
    // pair is kept.
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
}
