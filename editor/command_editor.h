#pragma once

#include <QObject>
#include <QRect>

#include "actions/caption_memo.h"
#include "core/app_state.h"
#include "core/error_reporter.h"
#include "core/interval_timer.h"
#include "core/prompts.h"
#include "platform/platform.h"

class CommandFiles;
class QLabel;
class QWidget;
class TCommandTree;
class TNewCommandF;
class TNewPultF;
class TPropertyPanel;
class TRenameCommandF;
struct Command;

// Customisation mode: the header and command dialogs, deleting a command, and the
// property panel's editing controls, whose every change goes straight into the
// selected command's slot. The main window owns it; the handlers keep the names of
// the controls and menu items they answer.
class TCommandEditor : public QObject {
    Q_OBJECT
  public:
    // The main window's pieces the editor works on.
    struct Parts {
        QWidget& window;  // the dialogs' owner; its title shows the pointer position
        TCommandTree& tree;
        TPropertyPanel& panel;
        QLabel& status;       // StatusBar1
        CaptionMemo& memo2;   // the window list the executor reads too
        CommandFiles& files;  // a delete rewrites the command file
    };
    TCommandEditor(const Parts& parts, AppState& state, Platform& platform, ErrorReporter& errors,
                   Prompts& prompts);

    // The Cancel caption of the name dialogs, which the countdowns use as well.
    QString cancelCaption() const;
    // Takes the value of a field whose editing has not ended (typed pause seconds),
    // as leaving it would. Every save, load, delete, close, trip to the tray and
    // dispatch of a command begins with it, so no typed value is left behind.
    void commitFieldBeingEdited();
    // The selection changed: the pointer position is no longer read.
    void stopPositionReadout();

    // Header and command dialogs, delete.
    void NnpuClick();
    void NncoClick();
    void N8Click();
    void N9Click();
    // "Customisation": the editing panel for the selected command.
    void NattClick();
    // The controls.
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox8Change();
    void ComboBox9Change();
    void ComboBox10Change();
    void ComboBox6Change();
    void Edit4Change();
    void Edit5Change();
    void Edit2Change();
    void ComboBox5Change();
    void Edit6Change();
    void ComboBox3Change();
    void ComboBox7Change();
    void ComboBox4Change();
    void ComboBoxHeldChange();
    void Edit7Change();
    void ComboBox5DropDown();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void TimerMousePosTimer();

  Q_SIGNALS:
    // The table has its header now: the menus that need one are enabled.
    void headerCreated();
    // A delete rewrote the command file and the table holds it.
    void tableReloaded();
    // The window list was refilled from the desktop (top first).
    void windowCaptionsRefilled(const QStringList& captions);
    // The pointer position is written into the status bar from now on.
    void positionReadoutStarted();

  private:
    void connectPanel();
    const Command* selectedCommand() const;
    // Writes a field of the selected slot; marks the table changed when the value
    // differs. False when no node is selected.
    bool storeField(QString Command::*field, const QString& value);
    void applyActionRow(int typePosition);
    void applyOverlays();
    void storeRunAction(int position, const QStringList& values);
    bool pathFits(const QString& path) const;

    Parts parts_;
    AppState& state_;
    Platform& platform_;
    ErrorReporter& errors_;
    Prompts& prompts_;
    TNewPultF* NewPultF;              // asks the new header's name
    TNewCommandF* NewCommandF;        // asks a new command's name
    TRenameCommandF* RenameCommandF;  // asks a command's new name
    IntervalTimer* TimerMousePos;     // the live pointer position in the mouse fields
    QRect readoutWindowRect_;
};
