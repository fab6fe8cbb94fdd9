#pragma once

#include <QString>
#include <functional>

#include "core/app_state.h"
#include "core/error_reporter.h"
#include "core/prompts.h"
#include "core/settings_record.h"

// The editor's work with the command file and the settings file: naming a file to
// write, reading and writing the table, and the question about unsaved changes. It
// asks and reports through the seams and touches no widget: the window rebuilds its
// tree after a load.
class CommandFiles {
  public:
    struct Window {
        // The caption of "Save as ...", offered when a write would drop records.
        std::function<QString()> saveAsCaption;
        // The main window's geometry as Save stores it.
        std::function<WindowGeometry()> geometry;
    };
    CommandFiles(AppState& state, ErrorReporter& errors, Prompts& prompts, Window window);

    // Where the file dialogs open: the current command file's folder, else the
    // program folder.
    QString dialogFolder() const;
    // The name of a file to read; empty when cancelled.
    QString askOpenName();
    // The name of a file to write, ".pci" added; empty when cancelled. An existing
    // file is replaced only when the user says so.
    QString askSaveName();
    // False when the user cancels; may change the path to another name.
    bool confirmDroppingRecords(QString& path);
    // Loads a command file into the table; false when it did not load (said).
    bool load(const QString& path);
    // Save: the settings and the command table, each on its own, so one that fails
    // does not keep the other from the disk; the failures are said.
    void save();
    // Save as: the table under a name asked for; the current file stays current.
    void saveAs();
    // True when the window may close or the table go: nothing unsaved, saved, or
    // discarded (then `discarded` is set when given).
    bool settleUnsavedChanges(bool* discarded = nullptr) { return settle(discarded, false); }
    // Before the program ends: the settings the dialog changed are settled too.
    bool settleBeforeClosing() { return settle(nullptr, true); }
    // Another command file is about to replace the table. While a question about the
    // changes waits for its answer, a press of the remote may still run: it must not
    // replace the table the question is about; in the tray no question may wait.
    bool mayReplaceTable();

  private:
    bool settle(bool* discarded, bool withSettings);
    // Each returns an empty text when it wrote its file, else the error.
    QString writeSettings();
    QString saveCommandTable();
    QString saveTableTo(const QString& path);
    bool isCurrentCommandFile(const QString& path) const;

    AppState& state_;
    ErrorReporter& errors_;
    Prompts& prompts_;
    Window window_;
    bool askingAboutChanges_ = false;
};
