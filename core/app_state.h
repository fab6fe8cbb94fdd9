#pragma once

#include <QString>

#include "core/command_file.h"
#include "core/command_table.h"
#include "core/messages.h"
#include "core/settings_record.h"
#include "core/vocabulary.h"

// The state the windows share: created once by main and handed on by reference.
struct AppState {
    QString programFolder;  // ends with a slash
    CommandTable table;
    SettingsRecord settings;
    // The mouse step the user configured: the one the settings were loaded with, then
    // whatever the settings dialog's OK took. "Move: continuously/on step" switches
    // the working step (settings.stepMouse) to continuous and back to this one.
    QString configuredMouseStep;
    QString commandFilePath;  // the file Save writes to
    // How the current command file's text came in, so Save keeps its encoding, and
    // how many of its command records the table could not hold: a Save over it
    // would drop them.
    TextCodec::Encoding commandFileEncoding = TextCodec::Encoding::Windows1251;
    int commandRecordsLeftOut = 0;
    TextCodec::Encoding settingsEncoding = TextCodec::Encoding::Windows1251;
    Messages messages;  // the program's own messages in the interface language

    // The flags as texts: inTray "yes" while only the tray icon shows, "no" while the
    // window shows; learningMode "y" while learning runs, empty otherwise;
    // tableSwitched "Y" once a command-file switch replaced the table during a pass,
    // else "N". Read and set them through the typed accessors below.
    QString inTray;
    QString learningMode;
    QString learnedCode;
    QString tableSwitched = Vocabulary::kNotSwitched;
    QString timerCommandFile;
    QString timerCommandName;
    int timerMinutesLeft = 0;

    // True after an edit, rename, new command or learned code that no load or save
    // has settled yet: closing then asks whether to save.
    bool changed = false;
    // True once the settings dialog took a change that no save has written: closing
    // asks about it too. Kept apart from `changed`, which guards the table alone.
    bool settingsChanged = false;
    // True while the record holds the defaults because the settings file that is there
    // could not be read at start: Save writes the settings over it only when the
    // dialog changed them and the file reads or is gone by then.
    bool settingsFileUnread = false;

    bool livesInTray() const { return inTray == Vocabulary::kYes; }
    void setLivesInTray(bool tray) { inTray = tray ? Vocabulary::kYes : Vocabulary::kNo; }
    bool learning() const { return learningMode == Vocabulary::kLearning; }
    void setLearning(bool on) { learningMode = on ? Vocabulary::kLearning : QString(); }
    bool tableWasSwitched() const { return tableSwitched == Vocabulary::kSwitched; }
    void setTableSwitched(bool switched) {
        tableSwitched = switched ? Vocabulary::kSwitched : Vocabulary::kNotSwitched;
    }

    QString settingsPath() const;
    // A command file was loaded into the table: it becomes the current one.
    void adoptCommandFile(const QString& path, const CommandFile::FileResult& loaded);
};
