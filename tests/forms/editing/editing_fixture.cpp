/*
 * Builds the state each editing test starts from and drives the editor's widgets the way a user
 * would. SetUp points the program folder at a temporary directory. writeRemote and writeSettings
 * put a command file and a settings file into that directory; the settings file is a copy of the
 * shipped one. start then runs the form on those files, so the settings must be written before
 * FormTest::start. answerNameDialog, pick, choose and type send input through real dialogs, popups
 * and key events, and each name dialog's look is recorded in dialogsSeen.
 */
#include "editing_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "core/command_file.h"
#include "core/text_file.h"
#include "editor/command_tree.h"
#include "editor/name_dialogs.h"

// Sets only the name and the two action strings; every other field keeps the value a
// default-constructed Command has.
Command command(const QString& name, const QString& typeAction, const QString& runAction) {
    Command c;
    c.name = name;
    c.typeAction = typeAction;
    c.runAction = runAction;
    return c;
}

void EditingTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    // The folder keeps a trailing separator, so the settings and command files the program writes
    // land inside the temporary directory.
    state.programFolder = dir.path() + QLatin1Char('/');
}

void EditingTest::TearDown() {
    // The form is destroyed here, before the fixture's members are. Its windows are gone while the
    // temporary folder still exists.
    form.reset();
}

void EditingTest::writeRemote(const QString& fileName, const QString& header,
                              const QList<Command>& commands) const {
    CommandTable table;
    table.setHeader(header);
    for (const Command& c : commands) {
        // addCommand gives the new slot's index, and the assignment then overwrites that whole
        // slot with c. Commands end up in list order after the header.
        table.slot(table.addCommand(c.name)) = c;
    }
    // A failed ASSERT only returns from this helper; the calling test goes on.
    ASSERT_TRUE(CommandFile::saveToFile(path(fileName), table).ok);
}

void EditingTest::writeSettings(const QString& loadFile) const {
    // The shipped settings are the base, so every key except the two replaced below keeps its real
    // default.
    const TextFile::ReadResult shipped =
        TextFile::read(QStringLiteral(QUENDA_SOURCE_DIR "/resources/QUENDA.ini"));
    ASSERT_TRUE(shipped.lines.has_value());
    QStringList lines = *shipped.lines;
    for (QString& line : lines) {
        // Lines are matched by prefix and replaced whole. A key that is absent from the shipped
        // file is not added.
        if (line.startsWith(QLatin1String("Load file:"))) {
            line = QStringLiteral("Load file: ") + loadFile;
        } else if (line.startsWith(QLatin1String("Com Device:"))) {
            // The program's serial device becomes the test's pty, whatever the shipped file names.
            line = QStringLiteral("Com Device: ") + pty.devicePath();
        }
    }
    // TextFile::write returns an error text, which is empty on success.
    ASSERT_TRUE(TextFile::write(state.settingsPath(), lines).isEmpty());
}

void EditingTest::start(const QString& loadFile) {
    writeSettings(loadFile);
    FormTest::start();
    showWindow();
    // Any error reported during start-up fails the test, and the messages are printed one per
    // line.
    ASSERT_TRUE(errors.messages.isEmpty()) << errors.messages.join(QLatin1Char('\n')).toStdString();
}

// The tree becomes the header "Remote" at node 0, followed by A, B and C at nodes 1 to 3.
void EditingTest::startWithABC() {
    writeRemote(
        QStringLiteral("abc.pci"), QStringLiteral("Remote"),
        {command(QStringLiteral("A")), command(QStringLiteral("B")), command(QStringLiteral("C"))});
    start(path(QStringLiteral("abc.pci")));
}

// Node 0 is the header, so for startWithABC this gives {"Remote", "A", "B", "C"}.
QStringList EditingTest::treeCaptions() const {
    QStringList captions;
    for (int i = 0; i < tree()->nodeCount(); ++i) {
        captions << tree()->nodeAt(i)->text(0);
    }
    return captions;
}

// The "Natt" action must be enabled for the selected node, and triggering it must show the Panel2
// frame.
void EditingTest::customise(int index) {
    clickNode(index);
    ASSERT_TRUE(widget<QAction>(*form, "Natt")->isEnabled());
    widget<QAction>(*form, "Natt")->trigger();
    ASSERT_TRUE(widget<QFrame>(*panel(), "Panel2")->isVisible());
}

void EditingTest::answerNameDialog(const QString& text, bool ok) {
    // The dialog runs for real; its result is what the prompts return.
    prompts.whileShown = [this, text, ok](QDialog& dialog) {
        auto* named = qobject_cast<TNameDialog*>(&dialog);
        // The queued call runs once dialog.exec() has started its event loop, so the dialog is
        // shown when the fields are read and typed into. Its state is recorded before any typing,
        // so dialogsSeen holds the text the dialog proposed.
        QTimer::singleShot(0, &dialog, [this, named, text, ok] {
            auto* edit = widget<QLineEdit>(*named, "Edit1");
            dialogsSeen << DialogSeen{
                named->objectName(), named->windowTitle(), widget<QLabel>(*named, "Label1")->text(),
                edit->text(),        named->size(),        named->pos()};
            // A null text keeps the proposed text. An empty but non-null text clears the field.
            if (!text.isNull()) {
                edit->selectAll();
                // The field is cleared through key events, not setText, so the edit's own key
                // handling sees every change.
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, text);
            }
            // Button1 answers OK; Button2 answers the other way.
            QTest::mouseClick(widget<QPushButton>(*named, ok ? "Button1" : "Button2"),
                              Qt::LeftButton);
        });
        dialog.exec();
    };
}

void EditingTest::pick(QComboBox* list, int index) {
    choose(list, [index](QComboBox*) { return index; });
}

void EditingTest::pick(QComboBox* list, const QString& itemText) {
    // The built-in items are padded with blanks.
    choose(list, [itemText](QComboBox* opened) {
        for (int i = 0; i < opened->count(); ++i) {
            if (opened->itemText(i).trimmed() == itemText) {
                return i;
            }
        }
        return -1;
    });
}

void EditingTest::choose(QComboBox* list, const std::function<int(QComboBox*)>& which) {
    list->showPopup();  // a list that refills itself does it now
    QAbstractItemView* view = list->view();
    // Waits until the popup's view is actually visible before any index is looked up in it.
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }));
    // The choice is made only after the popup opened, so it indexes the items as refilled, not the
    // ones before.
    const int index = which(list);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, list->count());
    // Setting the current index and pressing Return commits the item the same way a user's
    // keyboard choice would, including the combo box's activation signals.
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    // Returns only when the popup has closed, so the next step sees the chosen item in place.
    ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }));
}

void typeText(QWidget* widget, const QString& text) {
    // Key events that carry the characters, Cyrillic ones included.
    for (const QChar c : text) {
        // The key code is the upper-case letter's code point: 'a' gives 0x41, which is Qt::Key_A,
        // while the event text still carries "a". Cyrillic letters get their code point as the
        // key, and their text is what the widget inserts.
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

void EditingTest::type(QComboBox* list, const QString& text) {
    // Needs an editable combo box, since only an editable one has a line edit to receive the keys.
    typeText(list->lineEdit(), text);
}
