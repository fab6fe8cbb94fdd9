#include "core/messages.h"

const std::vector<Messages::Definition>& Messages::definitions() {
    static const std::vector<Definition> all = {
        {Id::TableFull, "TableFull",
         "The command table is full: a remote holds at most %1 commands. Delete one to make "
         "room."},
        {Id::CombinationFull, "CombinationFull",
         "The combination list is full: it holds at most %1 characters."},
        {Id::PathTooLong, "PathTooLong",
         "The path %1 is longer than the %2 characters a command file keeps."},
        {Id::UnsavedChanges, "UnsavedChanges",
         "The command table has changes that were not saved. Save them?"},
        {Id::LanguageFileMissing, "LanguageFileMissing",
         "File not found: %1 (the interface keeps its present texts)"},
        {Id::ValueRefused, "ValueRefused", "%1: '%2' is not a valid value (%3)."},
        {Id::PortNotOpened, "PortNotOpened",
         "The receiver's port %1 could not be opened: %2. Nothing is received until the "
         "settings are closed with a port that opens."},
        {Id::AutostartNotWritten, "AutostartNotWritten", "Failed to set data for '%1'"},
        {Id::AutostartNotDeleted, "AutostartNotDeleted", "Cannot delete '%1'"},
        {Id::AboutDescription, "AboutDescription", "Drives the computer with a remote control"},
        {Id::AboutLicence, "AboutLicence", "Licence: see the README"},
        {Id::ReceiverLost, "ReceiverLost",
         "The receiver on %1 stopped answering; looking for it again every %2 seconds."},
        {Id::ReceiverBack, "ReceiverBack", "The receiver on %1 is back."},
        // Said when a port did not open because its device is not there (yet).
        {Id::ReceiverAwaited, "ReceiverAwaited",
         "The program looks for %1 every %2 seconds until it is there."},
        {Id::ReplaceExisting, "ReplaceExisting", "%1 already exists. Replace it?"},
        {Id::RecordsWouldBeDropped, "RecordsWouldBeDropped",
         "%1 holds %2 more commands than the table keeps (%3). Saving over it removes them "
         "from the file. Save anyway, save under another name, or cancel?"},
        // Shown below the failure's own message, as the close question again.
        {Id::NotSavedAskAgain, "NotSavedAskAgain", "The command table was not saved. Save it?"},
        // Shown below the device and the system's reason; %1 is the menu path.
        {Id::PortDidNotOpen, "PortDidNotOpen",
         "The receiver's port did not open. Choose the receiver's port in %1."},
        {Id::CommandsLeftOut, "CommandsLeftOut",
         "%1 holds more than %2 commands: the first %2 were loaded, %3 left out."},
        {Id::ShutdownRefused, "ShutdownRefused", "The computer could not be shut down"},
        {Id::RestartRefused, "RestartRefused", "The computer could not be restarted"},
        {Id::FolderNotCreated, "FolderNotCreated", "Cannot create the folder %1"},
        {Id::FileNotRead, "FileNotRead", "Cannot read %1: %2"},
        {Id::FileNotWritten, "FileNotWritten", "Cannot write %1: %2"},
        {Id::CommandNotDeleted, "CommandNotDeleted", "Cannot read %1: the command was not deleted"},
        // Reasons that take the place of %3 in ValueRefused and %2 in PortNotOpened.
        {Id::MustBeOneOrMore, "MustBeOneOrMore", "it must be 1 or more"},
        {Id::PortSettingsNotWhole, "PortSettingsNotWhole", "its settings are not whole numbers"},
        {Id::DeviceDoesNotOpen, "DeviceDoesNotOpen", "the device does not open"},
        {Id::LoadFileTooLong, "LoadFileTooLong",
         "The path %1 is longer than the %2 characters the settings keep for the file to "
         "load."},
        // Shown above the system's reason.
        {Id::CannotStart, "CannotStart", "Cannot start: %1"},
        // Said at start when the desktop cannot do them; %1 is the reason.
        {Id::WindowActionsOff, "WindowActionsOff",
         "Window, key and mouse commands do nothing here: %1."},
        {Id::InputActionsOff, "InputActionsOff", "Key and mouse commands do nothing here: %1."},
        // Files the program reads whole are kept to 1 MB.
        {Id::FileTooLarge, "FileTooLarge",
         "%1 was not read: it is %2 bytes (%3 MB) long, and files longer than 1 MB (%4 bytes) "
         "are refused."},
        {Id::FileGrewTooLarge, "FileGrewTooLarge",
         "%1 was not read: it is longer than 1 MB (%2 bytes), and longer files are refused."},
        // A named pipe, a device or a folder would hold the program, or is no text.
        {Id::NotRegularFile, "NotRegularFile",
         "%1 was not read: it is a folder, a named pipe or a device, not a regular file."},
        // %2 is the folder, %3 the system's reason.
        {Id::NoTemporaryFile, "NoTemporaryFile",
         "Cannot write %1: no temporary file can be made in %2 (%3). The file was left as it "
         "was, since rewriting it in place could leave it cut; save it in another folder."},
        // A load that would have replaced a table with unsaved changes.
        {Id::SwitchRefused, "SwitchRefused",
         "%1 was not loaded: the command table has changes that were not saved. Save them, "
         "then press the button again."},
        {Id::TimerRefused, "TimerRefused",
         "The timer did not run \"%2\": %1 was not loaded, as the command table has changes "
         "that were not saved."},
        // The delete question: its title, and the words before the command's name.
        {Id::DeleteTitle, "DeleteTitle", "Удаление", false},
        {Id::DeletePrompt, "DeletePrompt", "Удалить", false},
        // A power request the system did not answer in time: it may still carry it out.
        {Id::ShutdownUnanswered, "ShutdownUnanswered", "The computer may still shut down"},
        {Id::RestartUnanswered, "RestartUnanswered", "The computer may still restart"},
        // Said in the status bar when the editor window shows; %1 is the menu path.
        {Id::RemoteRunsFromTray, "RemoteRunsFromTray",
         "The remote's commands run only while Quenda is in the tray: %1."},
        // The learning dialog's guidance: %1 a button's caption, %2 the presses needed.
        {Id::LearnHowTo, "LearnHowTo", "Press \"%1\", then the remote's button %2 times."},
        {Id::LearnReceived, "LearnReceived", "Received %1 of %2 presses."},
        {Id::LearnOtherIgnored, "LearnOtherIgnored",
         "Received %1 of %2 presses; another button's code was ignored."},
        {Id::LearnComplete, "LearnComplete",
         "All %1 presses received: press \"%2\" to keep the code."},
        // Warnings shown before the code is accepted.
        {Id::LearnCodeBound, "LearnCodeBound", "This code already runs %1."},
        {Id::LearnCodeTooLong, "LearnCodeTooLong",
         "This code has %1 characters; a command file keeps %2, so after a save it no longer "
         "matches."},
        // Asked on closing when the settings dialog took changes and the table has none.
        {Id::SettingsUnsaved, "SettingsUnsaved",
         "The settings have changes that were not saved. Save them?"},
        // The receiver's state in the status bar and the tray icon's tooltip.
        {Id::ReceiverListening, "ReceiverListening", "Receiver: listening on %1"},
        {Id::ReceiverMissing, "ReceiverMissing", "Receiver: %1 is missing; looked for every %2 s"},
        {Id::ReceiverRefused, "ReceiverRefused", "Receiver: %1 does not open: %2"},
        // %2 is the group whose members may open the device.
        {Id::ReceiverNoPermission, "ReceiverNoPermission",
         "Receiver: no permission to open %1; join the group %2"},
        {Id::ReceiverJoinGroup, "ReceiverJoinGroup",
         "To join the group %1: sudo usermod -aG %1 $USER, then log out and in again."},
        {Id::ReceiverNotSet, "ReceiverNotSet",
         "Receiver: no port; its settings are not whole numbers"},
        // Said once per load: %1 the file, %2 the commands, %3 the characters kept.
        {Id::CodesCutOnLoad, "CodesCutOnLoad",
         "%1: the codes of %2 are longer than the %3 characters a command file keeps; they "
         "were cut and no longer match their buttons. Teach these commands again."},
        // The tree caption of a command read without a name; later ones get a number.
        {Id::NoName, "NoName", "(no name)"},
        // Both shown below the reading failure, which names the file and the reason.
        {Id::SettingsUnread, "SettingsUnread",
         "The settings start from their defaults; the file is not written over unless "
         "settings changed in the settings dialog are saved."},
        {Id::SettingsNotWritten, "SettingsNotWritten",
         "The settings were not saved over this file; move it away to save them."},
        {Id::TimerCommandMissing, "TimerCommandMissing",
         "The timer did not run \"%2\": %1 holds no command of that name. The timer is "
         "switched off."},
        // A line of the receiver test window after the receiver sent without a pause.
        {Id::BytesDropped, "BytesDropped",
         "%1 bytes dropped: the receiver sent more without a pause than a remote does; each "
         "burst keeps its first %2 bytes."},
        // A reason that takes the place of %3 in ValueRefused.
        {Id::NotWholeNumber, "NotWholeNumber", "it is not a whole number"},
        // Below ValueRefused when the settings dialog closed without OK: %2 is kept.
        {Id::ValueKept, "ValueKept", "The dialog was closed without OK: %1 stays %2."},
        // %1 as the settings give it, %2 and %3 the sizes allowed, %4 the size used.
        {Id::FontSizeReplaced, "FontSizeReplaced",
         "The font size of the on-screen windows, '%1', is not a whole number from %2 to %3; "
         "they use %4. Choose a size with the Font button of the settings."},
        // "Other" in the language list: %1 the file picked, %2 the language folder.
        {Id::LanguageFileElsewhere, "LanguageFileElsewhere",
         "%1 is not in the language folder %2. Only the language files there can be chosen: "
         "copy it there, then choose it again."},
        // %1 is the system's reason.
        {Id::InstanceUnchecked, "InstanceUnchecked",
         "Quenda cannot make sure that only one copy of it runs: %1. A copy started now would "
         "run beside this one."},
    };
    return all;
}

const Messages& Messages::builtIn() {
    static const Messages none;
    return none;
}

QString Messages::text(Id id) const {
    if (const auto found = texts_.constFind(int(id)); found != texts_.constEnd()) {
        return *found;
    }
    for (const Definition& definition : definitions()) {
        if (definition.id == id) {
            return QString::fromUtf8(definition.builtIn);
        }
    }
    return QString();
}

bool Messages::set(const QString& name, const QString& text) {
    for (const Definition& definition : definitions()) {
        if (name == QLatin1String(definition.name)) {
            texts_.insert(int(definition.id), text);
            return true;
        }
    }
    return false;
}
