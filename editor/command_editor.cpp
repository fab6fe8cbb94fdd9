/*
 * Handles customisation mode. The constructor builds the three name dialogs and the pointer
 * readout timer, and connectPanel routes each property panel signal to a handler that reads the
 * panel's current value. The dialog handlers add the header, add, rename and delete commands in
 * state_.table, then rebuild or adjust the tree. The field handlers write through storeField into
 * the slot selected in the tree, which sets state_.changed. Type and run-action changes then ask
 * EditingRules again which rows and overlays the panel shows. While a mouse position action is
 * selected, the timer writes the pointer position into the status bar and the window title.
 */
#include "editor/command_editor.h"

#include <QLabel>

#include "core/command_file.h"
#include "core/vocabulary.h"
#include "editor/command_delete.h"
#include "editor/command_files.h"
#include "editor/command_tree.h"
#include "editor/dialog_placement_widget.h"
#include "editor/editing_rules.h"
#include "editor/name_dialogs.h"
#include "editor/property_panel.h"

using List = TPropertyPanel::ActionList;

TCommandEditor::TCommandEditor(const Parts& parts, AppState& state, Platform& platform,
                               ErrorReporter& errors, Prompts& prompts)
    : QObject(&parts.window),
      parts_(parts),
      state_(state),
      platform_(platform),
      errors_(errors),
      prompts_(prompts) {
    setObjectName(QStringLiteral("CommandEditor"));
    // The dialogs and the timer are children of the main window, like the editor itself.
    NewPultF = new TNewPultF(&parts.window);
    NewCommandF = new TNewCommandF(&parts.window);
    RenameCommandF = new TRenameCommandF(&parts.window);
    // Only ComboBox10Change switches it on; stopPositionReadout and a non-position mouse action
    // switch it off.
    TimerMousePos = new IntervalTimer(10, &parts.window);
    TimerMousePos->setObjectName(QStringLiteral("TimerMousePos"));
    connect(TimerMousePos, &IntervalTimer::timeout, this, &TCommandEditor::TimerMousePosTimer);
    // The connections are made once here; no handler takes a signal argument, each reads the
    // panel's current value instead.
    connectPanel();
}

void TCommandEditor::connectPanel() {
    TPropertyPanel* p = &parts_.panel;
    using E = TCommandEditor;
    using P = TPropertyPanel;
    connect(p, &P::typeEdited, this, &E::ComboBox1Change);
    connect(p, &P::runActionEdited, this, &E::ComboBox2Change);
    connect(p, &P::volumeActionEdited, this, &E::ComboBox8Change);
    connect(p, &P::computerActionEdited, this, &E::ComboBox9Change);
    connect(p, &P::mouseActionEdited, this, &E::ComboBox10Change);
    connect(p, &P::pauseSecondsChosen, this, &E::ComboBox6Change);
    connect(p, &P::windowEdited, this, &E::ComboBox5Change);
    connect(p, &P::firstModifierEdited, this, &E::ComboBox3Change);
    connect(p, &P::secondModifierEdited, this, &E::ComboBox7Change);
    connect(p, &P::keyEdited, this, &E::ComboBox4Change);
    connect(p, &P::heldButtonEdited, this, &E::ComboBoxHeldChange);
    connect(p, &P::mouseXChanged, this, &E::Edit4Change);
    connect(p, &P::mouseYChanged, this, &E::Edit5Change);
    connect(p, &P::fileChanged, this, &E::Edit2Change);
    connect(p, &P::combinationChanged, this, &E::Edit6Change);
    connect(p, &P::soundChanged, this, &E::Edit7Change);
    connect(p, &P::windowListOpening, this, &E::ComboBox5DropDown);
    connect(p, &P::soundPickWanted, this, &E::SpeedButton1Click);
    connect(p, &P::filePickWanted, this, &E::SpeedButton2Click);
    connect(p, &P::soundPlayWanted, this, &E::SpeedButton3Click);
}

QString TCommandEditor::cancelCaption() const {
    return NewPultF->cancelCaption();
}

void TCommandEditor::commitFieldBeingEdited() {
    parts_.panel.commitPendingEdit();
}

void TCommandEditor::stopPositionReadout() {
    TimerMousePos->setEnabled(false);
}

// ---- Dialogs ----

void TCommandEditor::NnpuClick() {
    if (state_.table.hasHeader()) {
        return;  // the tree has its one header already
    }
    DialogPlacement::placeOver(*NewPultF, parts_.window);
    // On any answer but Accepted nothing changes, the table stays headerless and no signal
    // follows.
    if (prompts_.showModal(*NewPultF) == QDialog::Accepted) {
        state_.table.setHeader(NewPultF->text());
        parts_.tree.rebuild(state_.table);
        state_.changed = true;
    }
    // Checked after the dialog rather than inside the accepted branch: the signal goes out only
    // when a header really exists now.
    if (state_.table.hasHeader()) {
        Q_EMIT headerCreated();
    }
}

void TCommandEditor::NncoClick() {
    if (!state_.table.hasHeader()) {
        return;
    }
    // Commands occupy slots 1 to commandCount, the header slot 0, so the count here excludes the
    // header; the message names the limit.
    if (state_.table.commandCount() >= CommandTable::kMaxCommands) {
        errors_.report(
            state_.messages.text(Messages::Id::TableFull).arg(CommandTable::kMaxCommands));
        return;
    }
    DialogPlacement::placeOver(*NewCommandF, parts_.window);
    if (prompts_.showModal(*NewCommandF) != QDialog::Accepted) {
        return;
    }
    const QString name = NewCommandF->text();
    parts_.tree.selectIndex(0);  // a selection change when a command was selected
    const int slot = state_.table.addCommand(name);
    // The slot may hold stray values of a hand-edited file that had more field lines
    // than records: a new command starts with every field empty.
    state_.table.slot(slot) = Command();
    state_.table.slot(slot).name = name;
    parts_.tree.rebuild(state_.table);  // the header stays selected and expanded
    // Emptying the controls reaches only the header's slot, which is never stored.
    parts_.panel.emptyControls();
    state_.changed = true;
}

void TCommandEditor::N8Click() {
    // Tree node indices equal table slots, so node 0 is the header and can be renamed like any
    // command.
    const int node = parts_.tree.selectedIndex();
    if (node < 0) {
        return;
    }
    RenameCommandF->setText(state_.table.caption(node));
    DialogPlacement::placeOver(*RenameCommandF, parts_.window);
    if (prompts_.showModal(*RenameCommandF) != QDialog::Accepted) {
        return;
    }
    const QString caption = RenameCommandF->text();
    // An unchanged caption leaves state_.changed as it was.
    if (caption == state_.table.caption(node)) {
        return;
    }
    // Only the tree caption: lookups by name keep the old name until a save and a load.
    state_.table.setCaption(node, caption);
    // The node's text is updated in place; the tree is not rebuilt.
    parts_.tree.nodeAt(node)->setText(0, caption);
    state_.changed = true;
}

void TCommandEditor::N9Click() {
    // Committed before anything else so a typed value reaches the table before the table is
    // written to the file.
    commitFieldBeingEdited();
    const int node = parts_.tree.selectedIndex();
    if (parts_.tree.nodeCount() <= 1 || node < 0) {
        return;
    }
    const Messages& words = state_.messages;
    // With a DeletePrompt text of Delete and a caption of Lamp the question reads: Delete: "Lamp"
    // ?
    const QString question = words.text(Messages::Id::DeletePrompt) + QStringLiteral(": \"") +
                             state_.table.caption(node) + QStringLiteral("\" ?");
    if (!prompts_.yesNo(words.text(Messages::Id::DeleteTitle), question)) {
        return;
    }
    // The delete rewrites the command file: with none named yet, ask for one first.
    QString path = state_.commandFilePath;
    if (path.isEmpty()) {
        path = parts_.files.askSaveName();
    }
    // confirmDroppingRecords may swap path for another name; the reloaded table then belongs to
    // that file, which becomes the current one below.
    if (path.isEmpty() || !parts_.files.confirmDroppingRecords(path)) {
        return;
    }
    const CommandDelete::Result deleted = CommandDelete::deleteAndReload(
        state_.table, node, path, CommandDelete::FileOps(state_.messages),
        state_.commandFileEncoding);
    if (!deleted.ok) {
        errors_.report(deleted.error);
        return;  // tree, table and file as they were
    }
    // The read-back table replaces state_.table wholesale, renumbered slots included; the tree is
    // not touched here, tableReloaded is the only notice.
    state_.table = deleted.table;
    state_.commandFilePath = path;
    // Everything the table holds was just written, so no records of the file are left out any
    // more.
    state_.commandRecordsLeftOut = 0;
    state_.changed = false;  // the whole table is on disk now
    Q_EMIT tableReloaded();
}

// ---- Customisation mode ----

const Command* TCommandEditor::selectedCommand() const {
    const int slot = parts_.tree.selectedIndex();
    // The pointer goes into state_.table and is only good until the table is replaced.
    return slot < 0 ? nullptr : &state_.table.slot(slot);
}

// The member pointer lets one routine serve every QString field: storeField(&Command::file, text)
// writes the selected slot's file.
bool TCommandEditor::storeField(QString Command::*field, const QString& value) {
    const int slot = parts_.tree.selectedIndex();
    if (slot < 0) {
        return false;
    }
    // A reference into the slot, so the assignment below changes the table itself.
    QString& stored = state_.table.slot(slot).*field;
    if (stored != value) {
        stored = value;
        // The header's slot is never written to the file: nothing to save there.
        if (slot > 0) {
            state_.changed = true;
        }
    }
    // True whenever a node is selected, changed or not, so ComboBox1Change refreshes the action
    // row even for an equal value.
    return true;
}

void TCommandEditor::applyActionRow(int typePosition) {
    // A position for which EditingRules gives no row leaves the panel's rows as they were.
    if (const std::optional<EditingRules::ActionRow> row =
            EditingRules::actionRowFor(typePosition)) {
        parts_.panel.showActionRow(*row);
    }
}

void TCommandEditor::applyOverlays() {
    // The overlays follow the stored runAction, so callers store first and call this after.
    if (const Command* command = selectedCommand()) {
        parts_.panel.showOverlays(EditingRules::showsPositionFields(command->runAction),
                                  EditingRules::showsPauseSeconds(command->runAction));
    }
}

void TCommandEditor::NattClick() {
    const Command* command = selectedCommand();
    if (!command) {
        return;
    }
    parts_.panel.setEditing(true);
    // The stored type text is turned back into its list position to pick the row to show.
    applyActionRow(Vocabulary::actionTypes().indexOf(command->typeAction));
    applyOverlays();
}

void TCommandEditor::ComboBox1Change() {
    const int position = parts_.panel.shownPosition(List::Type);
    if (position < 0) {
        return;  // a typed text that names no type stores nothing
    }
    // The shown position indexes Vocabulary::actionTypes().values directly; the code relies on the
    // panel's type list having that same order.
    if (storeField(&Command::typeAction, Vocabulary::actionTypes().values.at(position))) {
        applyActionRow(position);
    }
}

void TCommandEditor::storeRunAction(int position, const QStringList& values) {
    // Bounds are checked here rather than in the four callers: -1 or a position past the list
    // stores nothing, yet the overlays are still refreshed from the stored action.
    if (position >= 0 && position < values.size()) {
        storeField(&Command::runAction, values.at(position));
    }
    applyOverlays();
}

void TCommandEditor::ComboBox2Change() {
    // The run, volume, computer and mouse lists all store into runAction; each passes its own
    // vocabulary.
    storeRunAction(parts_.panel.shownPosition(List::Run), Vocabulary::runActions().values);
}

void TCommandEditor::ComboBox8Change() {
    storeRunAction(parts_.panel.shownPosition(List::Volume), Vocabulary::volumeActions().values);
}

void TCommandEditor::ComboBox9Change() {
    storeRunAction(parts_.panel.shownPosition(List::Computer),
                   Vocabulary::computerActions().values);
}

void TCommandEditor::ComboBox10Change() {
    const int position = parts_.panel.shownPosition(List::Mouse);
    storeRunAction(position, Vocabulary::mouseActions().values);
    // Choosing the on-window position action also empties the combination text shown on the panel.
    if (position == Vocabulary::mouseActions().indexOf(Vocabulary::kMouseOnWindowPosition)) {
        parts_.panel.setCombinationText(QString());
    }
    // Read after storeRunAction, so the timer follows the action just stored; an action without
    // position fields, or no selection, stops it.
    const Command* command = selectedCommand();
    const bool readout = command && EditingRules::showsPositionFields(command->runAction);
    TimerMousePos->setEnabled(readout);
    if (readout) {
        Q_EMIT positionReadoutStarted();
    }
}

void TCommandEditor::ComboBox6Change() {
    const EditingRules::PauseConversion pause =
        EditingRules::pauseMilliseconds(parts_.panel.pauseText());
    // A text the conversion rejects is reported and stores nothing; the slot keeps its last
    // accepted pause.
    if (!pause.milliseconds) {
        errors_.report(pause.error);
        return;
    }
    // The converted milliseconds text is stored, not the seconds as typed.
    storeField(&Command::pause, *pause.milliseconds);
}

void TCommandEditor::Edit4Change() {
    storeField(&Command::mousePosX, parts_.panel.mouseXText());
}

void TCommandEditor::Edit5Change() {
    storeField(&Command::mousePosY, parts_.panel.mouseYText());
}

void TCommandEditor::Edit2Change() {
    storeField(&Command::file, parts_.panel.fileText());
}

void TCommandEditor::Edit7Change() {
    storeField(&Command::fileSound, parts_.panel.soundText());
}

void TCommandEditor::ComboBox3Change() {
    storeField(&Command::keyAdd, parts_.panel.firstModifierText());
}

void TCommandEditor::ComboBox7Change() {
    storeField(&Command::keyAdd1, parts_.panel.secondModifierText());
}

void TCommandEditor::ComboBox4Change() {
    storeField(&Command::key, parts_.panel.keyText());
}

// "Once" is stored as no word at all: the command file then keeps the record as
// older builds wrote it.
void TCommandEditor::ComboBoxHeldChange() {
    const int position = parts_.panel.shownPosition(List::Held);
    if (position < 0) {
        return;  // a typed text that names no choice stores nothing
    }
    storeField(&Command::heldButton,
               position == 0 ? QString() : Vocabulary::heldChoices().values.at(position));
}

void TCommandEditor::Edit6Change() {
    const Command* command = selectedCommand();
    // Only a combination command stores the list; for other types the text stays on the panel
    // alone.
    if (command && command->typeAction == Vocabulary::kCombinationCommand) {
        storeField(&Command::commandCombination, parts_.panel.combinationText());
    }
}

// The window row: a window caption for the window actions, and, whatever the type,
// one more element of the combination list.
void TCommandEditor::ComboBox5Change() {
    const Command* command = selectedCommand();
    if (!command) {
        return;
    }
    const QString picked = parts_.panel.windowText();
    const bool combination = command->typeAction == Vocabulary::kCombinationCommand;
    if (!combination) {
        // A combination command's window row does not set windowHandle.
        storeField(&Command::windowHandle, picked);
    }
    // The element is appended whatever the type; only the size check below can stop it.
    const QString grown = EditingRules::appendElement(parts_.panel.combinationText(), picked);
    if (grown.size() > EditingRules::kCombinationKept) {
        // The command file would keep only the first 1000 characters of the list.
        if (combination) {
            errors_.report(state_.messages.text(Messages::Id::CombinationFull)
                               .arg(EditingRules::kCombinationKept));
        }
        // Over the limit the panel text is left unchanged; for types other than a combination this
        // happens without a message.
        return;
    }
    parts_.panel.setCombinationText(grown);  // Edit6Change stores it for a combination
}

void TCommandEditor::ComboBox5DropDown() {
    // The captions are read from the desktop again at every opening, so the list shows the windows
    // open now.
    const QStringList captions = parts_.memo2.refill(platform_);
    parts_.panel.fillWindowList(captions, captions.isEmpty() ? -1 : 0);  // shown, not stored
    Q_EMIT windowCaptionsRefilled(captions);

    const Command* command = selectedCommand();
    // For a timer action or a combination, the list is filled again with the caption of every
    // command node, the header at node 0 excluded.
    if (command && (command->runAction == Vocabulary::kTimer ||
                    command->typeAction == Vocabulary::kCombinationCommand)) {
        QStringList names;
        for (int node = 1; node < parts_.tree.nodeCount(); ++node) {
            names << state_.table.caption(node);
        }
        parts_.panel.fillWindowList(names, -1, true);
    }
}

// ---- Pickers, sound preview, position readout ----

bool TCommandEditor::pathFits(const QString& path) const {
    // The limit is the path length the command file keeps; a longer path is reported through
    // errors_ and refused.
    return EditingRules::pathFits(path, CommandFile::Kept::kPath,
                                  state_.messages.text(Messages::Id::PathTooLong), errors_);
}

void TCommandEditor::SpeedButton2Click() {
    const QString path =
        prompts_.openFileName(parts_.files.dialogFolder(), EditingRules::programFileFilter());
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty() && pathFits(path)) {
        parts_.panel.setFileText(path);  // Edit2Change stores it
    }
}

void TCommandEditor::SpeedButton1Click() {
    const QString path =
        prompts_.openFileName(parts_.files.dialogFolder(), EditingRules::soundFileFilter());
    if (!path.isEmpty() && pathFits(path)) {
        parts_.panel.setSoundText(path);  // Edit7Change stores it
    }
}

void TCommandEditor::SpeedButton3Click() {
    // Plays whatever the sound field holds, whether or not it has been stored.
    platform_.playSound(parts_.panel.soundText());
}

void TCommandEditor::TimerMousePosTimer() {
    const Command* command = selectedCommand();
    QPoint position = platform_.cursorPos();
    QLabel& status = parts_.status;
    // With no command selected or another action, the status text stays as it was but is still
    // copied into the title.
    if (command && command->runAction == Vocabulary::kMouseOnPosition) {
        status.setText(EditingRules::positionReadout(position));
    } else if (command && command->runAction == Vocabulary::kMouseOnWindowPosition) {
        // A caption no window has keeps the rectangle read last.
        if (const Platform::WindowId window = platform_.findWindow(parts_.panel.windowText())) {
            readoutWindowRect_ = platform_.windowRect(window);
        }
        // A pointer at (500, 300) over a window whose rectangle starts at (100, 50) reads (400,
        // 250); before any window was found the rectangle is a default QRect at (0, 0), so screen
        // coordinates show.
        position -= readoutWindowRect_.topLeft();
        status.setText(EditingRules::positionReadout(position));
    }
    // The window's title is what the task bar shows for the program.
    parts_.window.setWindowTitle(status.text());
}
