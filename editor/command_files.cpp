/*
 * Carries out the editor's file work on AppState. load reads a command file straight into
 * state_.table, and save writes the settings file and then the table, each failure reported
 * through errors_. Table writes get their target through askSaveName and confirmDroppingRecords
 * before saveTableTo writes, and commandRecordsLeftOut is cleared once the current file holds the
 * whole table. settle repeats the unsaved-changes question until the user discards, cancels, or a
 * save leaves nothing unsaved; askingAboutChanges_ marks that wait so mayReplaceTable can refuse a
 * new table meanwhile.
 */
#include "editor/command_files.h"

#include <QFileInfo>

#include "core/command_file.h"
#include "core/program_identity.h"
#include "core/settings_file.h"
#include "core/text_file.h"
#include "core/user_messages.h"
#include "editor/editing_rules.h"

namespace {

const QString& kTitle = ProgramIdentity::kTitle;
// The filter of both file dialogs; askSaveName adds the extension to the chosen name itself.
const QString kCommandFileFilter = QStringLiteral("*.pci");

}  // namespace

CommandFiles::CommandFiles(AppState& state, ErrorReporter& errors, Prompts& prompts, Window window)
    : state_(state), errors_(errors), prompts_(prompts), window_(std::move(window)) {}

QString CommandFiles::dialogFolder() const {
    return EditingRules::dialogFolder(state_.commandFilePath, state_.programFolder);
}

QString CommandFiles::askOpenName() {
    return prompts_.openFileName(dialogFolder(), kCommandFileFilter);
}

bool CommandFiles::load(const QString& path) {
    const CommandFile::FileResult loaded =
        CommandFile::loadFromFile(path, state_.table, state_.messages);
    // On failure only the error is reported: adoptCommandFile is skipped and state_.changed is
    // left as it was.
    if (!loaded.ok) {
        errors_.report(loaded.error);
        return false;
    }
    state_.adoptCommandFile(path, loaded);
    state_.changed = false;
    // Each notice about the load is reported on its own, after the table has been adopted.
    for (const QString& notice : CommandFile::loadNotices(state_.messages, path, loaded.report)) {
        errors_.report(notice);
    }
    return true;
}

void CommandFiles::save() {
    // Both calls run, settings first, before any report, so a failing settings write never keeps
    // the table from the disk.
    for (const QString& error : {writeSettings(), saveCommandTable()}) {
        if (!error.isEmpty()) {
            errors_.report(error);
        }
    }
}

QString CommandFiles::writeSettings() {
    // A settings file not read in is written only after a change, and only when it is missing or
    // readable now; one that exists but cannot be read is left alone with an error.
    if (state_.settingsFileUnread) {
        // The defaults alone are no reason to replace what the user's file holds.
        if (!state_.settingsChanged) {
            return QString();
        }
        const TextFile::ReadResult now = TextFile::read(state_.settingsPath(), state_.messages);
        if (!now.lines && !now.missing) {
            return UserMessages::settingsNotWritten(state_.messages, now.error);
        }
    }
    const QStringList settings = SettingsFile::write(state_.settings, window_.geometry());
    const QString error =
        TextFile::write(state_.settingsPath(), settings, state_.settingsEncoding, state_.messages);
    // Once written, the file counts as read, so later saves write it without the checks above.
    if (error.isEmpty()) {
        state_.settingsChanged = false;
        state_.settingsFileUnread = false;
    }
    return error;
}

QString CommandFiles::saveCommandTable() {
    if (!state_.table.hasHeader()) {
        return QString();  // an empty tree: nothing to write
    }
    // Nothing named yet: ask for a name, and keep it for the next Save.
    QString path = state_.commandFilePath.isEmpty() ? askSaveName() : state_.commandFilePath;
    // A cancelled name or a refused drop returns no error: nothing was attempted and
    // state_.changed stays set.
    if (path.isEmpty() || !confirmDroppingRecords(path)) {
        return QString();
    }
    const QString error = saveTableTo(path);
    if (error.isEmpty()) {
        state_.commandFilePath = path;
        state_.commandRecordsLeftOut = 0;  // the file holds what the table holds now
    }
    return error;
}

void CommandFiles::saveAs() {
    QString path = askSaveName();
    if (path.isEmpty() || !confirmDroppingRecords(path)) {
        return;
    }
    if (const QString error = saveTableTo(path); !error.isEmpty()) {
        errors_.report(error);
    } else if (isCurrentCommandFile(path)) {
        state_.commandRecordsLeftOut = 0;
    }
}

QString CommandFiles::askSaveName() {
    // The extension is added after the dialog: the question about replacing a file
    // is asked then, for the name that is really written.
    const QString chosen = prompts_.saveFileName(dialogFolder(), kCommandFileFilter);
    if (chosen.isEmpty()) {
        return QString();
    }
    const QString path = EditingRules::withCommandFileExtension(chosen);
    // Checked on the name with the extension added, the one that is really written.
    if (QFileInfo::exists(path) &&
        !prompts_.yesNo(kTitle, UserMessages::replaceExisting(state_.messages, path))) {
        return QString();
    }
    return path;
}

bool CommandFiles::confirmDroppingRecords(QString& path) {
    // Asks only when the last load left records out and this write would overwrite that very file.
    if (state_.commandRecordsLeftOut == 0 || !isCurrentCommandFile(path)) {
        return true;
    }
    const QString question = UserMessages::recordsWouldBeDropped(
        state_.messages, path, state_.commandRecordsLeftOut, CommandTable::kMaxCommands);
    switch (prompts_.writeOrElsewhere(kTitle, question, window_.saveAsCaption())) {
        case Prompts::Overflow::Write:
            return true;
        case Prompts::Overflow::WriteElsewhere:
            // The new name replaces the caller's path; empty means the user cancelled.
            path = askSaveName();
            return !path.isEmpty();
        case Prompts::Overflow::Cancel:
            break;
    }
    return false;
}

QString CommandFiles::saveTableTo(const QString& path) {
    const CommandFile::FileResult saved =
        CommandFile::saveToFile(path, state_.table, state_.commandFileEncoding, state_.messages);
    if (!saved.ok) {
        return saved.error;
    }
    state_.changed = false;
    return QString();
}

bool CommandFiles::isCurrentCommandFile(const QString& path) const {
    // Absolute paths are compared, so a relative and an absolute name of one file match; with no
    // current file nothing matches.
    return !state_.commandFilePath.isEmpty() &&
           QFileInfo(path).absoluteFilePath() ==
               QFileInfo(state_.commandFilePath).absoluteFilePath();
}

// A save that fails is named in the question asked again, so the user can try once
// more, discard or cancel; the question never repeats without an answer. The
// settings alone ask in their own words and are written alone.
bool CommandFiles::settle(bool* discarded, bool withSettings) {
    const auto settingsOnly = [&] {
        return !state_.changed && withSettings && state_.settingsChanged;
    };
    QString tableNotSaved;
    // Example: the table changed and the first save fails with error E, so the next question names
    // E; a Save that succeeds clears state_.changed and the loop ends. Cancelling the name dialog
    // returns no error but leaves the table changed, so the plain question comes back.
    while (state_.changed || settingsOnly()) {
        const QString question =
            !tableNotSaved.isEmpty()
                ? UserMessages::saveFailedAskAgain(state_.messages, tableNotSaved)
            : state_.changed ? state_.messages.text(Messages::Id::UnsavedChanges)
                             : state_.messages.text(Messages::Id::SettingsUnsaved);
        // Set only while the question waits, so mayReplaceTable refuses a table swap from a remote
        // press during that time.
        askingAboutChanges_ = true;
        const Prompts::Unsaved answer = prompts_.saveDiscardCancel(kTitle, question);
        askingAboutChanges_ = false;
        switch (answer) {
            case Prompts::Unsaved::Discard:
                if (discarded) {
                    *discarded = true;
                }
                return true;
            case Prompts::Unsaved::Cancel:
                return false;
            case Prompts::Unsaved::Save:
                break;
        }
        // Save writes the settings on every pass, even when withSettings is false; in
        // settings-only mode a failed write leaves settingsChanged set, so the question repeats.
        if (const QString error = writeSettings(); !error.isEmpty()) {
            errors_.report(error);  // the table may still be saved
        }
        tableNotSaved = state_.changed ? saveCommandTable() : QString();
    }
    return true;
}

bool CommandFiles::mayReplaceTable() {
    if (!state_.changed) {
        return true;
    }
    if (state_.livesInTray() || askingAboutChanges_) {
        return false;
    }
    // Otherwise the user answers the same question as before closing, and the table may go only
    // when that settles.
    return settleUnsavedChanges();
}
