#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>

#include "actions/caption_memo.h"
#include "core/app_state.h"
#include "core/error_reporter.h"
#include "core/interval_timer.h"
#include "core/port_settings.h"
#include "core/prompts.h"
#include "editor/menu_enabling.h"
#include "platform/platform.h"

class QLabel;
class QSplitter;
class QSystemTrayIcon;
class CommandFiles;
class TTrayIcon;
class TCommandEditor;
class TCommandRunner;
class TCommandTree;
class TPropertyPanel;
struct TMainMenus;

// The main window: the tree and the property panel, the menus, the tray icon and
// the timers of the recognition loop. Customisation mode is the command editor's.
class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    TForm1(AppState& state, Platform& platform, ErrorReporter& errors, Prompts& prompts,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // The main window's geometry as Save stores it.
    WindowGeometry currentGeometry() const;
    QString statusText() const;
    const MenuEnabling& menuEnabling() const { return menus_; }
    const std::optional<PortSettings>& portSettings() const { return port_; }
    int rememberedTreeWidth() const { return treeWidth_; }
    QPoint mouseStart() const { return mouseStart_; }

    // Handlers, named after their components and events.
    void Timer2Timer();
    void NopenClick();
    void NsaveClick();
    void NsaveAsClick();
    void NRunClick();
    void NexitClick();
    // Ends the program at once, asking nothing and saving nothing, as closing it with
    // its unsaved edits discarded: for a termination signal or the end of the session,
    // when nobody may be there to answer.
    void endWithoutQuestions();
    // Whatever ends the program: the port closes, no drag, key or button the program
    // pressed stays held, no keycode stays borrowed, and a power countdown that dies
    // with the program is said on standard error and stopped.
    void leaveDesktop();
    void NserClick();
    void RxTrayIcon1DblClick();
    // "Show Quenda" in the tray menu, or another start of the program: the window
    // comes out of the tray, or to the front when it shows already.
    void showWindowFromOutside();
    // The tray menu opens: the cancel items show only while there is something to
    // cancel.
    void TrayMenuPopup();
    void TreeView1Change();
    void TreeView1Click();
    void PopupMenu1Popup();
    // False when the command could not be shown (its pause is no number; reported).
    bool ShowProperties();
    void NTestIRClick();
    void NtutClick();
    // A load has replaced the table: rebuild the tree and select the header.
    void reloadTree();
    // Another command file is about to replace the table: the remote's switch or the
    // sleep timer's load. True when it may: nothing unsaved, or the user saved or
    // discarded the changes. In the tray, where no question may wait for an answer,
    // a table with changes is never replaced: false, and the caller says so.
    bool mayReplaceTable();

    // The captions of the visible windows as the window list last found them; the
    // executor's partial window search reads them too.
    CaptionMemo Memo2;
    TCommandRunner* runner() const { return runner_.get(); }
    // Customisation mode: the dialogs and the editing of the selected command.
    TCommandEditor& editor() const { return *editor_; }
    // The tray icon, whose notifications carry the error messages while the program
    // lives in the tray.
    QSystemTrayIcon* trayIcon() const;
    // The receiver's state in the status bar and the tray icon's tooltip, in the
    // words of the language in effect.
    void showReceiverState();
    // The pause between two recognition passes, as the settings give it.
    void setRecognitionInterval(int ms);

  Q_SIGNALS:
    // The window list was refilled from the desktop (top first): the captions the
    // executor's caption memo keeps.
    void windowCaptionsRefilled(const QStringList& captions);
    // The start-up step has shown the window or put the program in the tray.
    void startupStepDone();
    // "Settings ..." and "About ..." were chosen.
    void settingsRequested();
    void aboutRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The widgets keep the names the user's language files and the handlers use;
    // tests find them by these object names.
    TCommandTree* TreeView1;
    TPropertyPanel* ListViewPanel;
    QWidget* TreeViewPanel;  // the left pane holding the tree
    QSplitter* Splitter;
    QLabel* StatusBar1;
    QLabel* ReceiverStatus;  // the status bar's right end: what the receiver is doing
    TTrayIcon* RxTrayIcon1;
    std::unique_ptr<TMainMenus> menu_;

    IntervalTimer* Timer1;          // the recognition pass over the received codes
    IntervalTimer* Timer2;          // the one-shot start-up step after the loop starts
    IntervalTimer* Timer5;          // the timer action's expiry: its command file loads
    IntervalTimer* TimerIcon;       // the tray icon's flash after a command
    IntervalTimer* TimerMouseMove;  // the steps of a mouse movement
    IntervalTimer* TimerVolConst;   // the steps of a held volume change

    void buildPanes();
    void buildTimers();
    void buildEditor(Prompts& prompts);
    // Every menu item and its handler, in one place.
    void connectMenus();
    void connectTreeKeys();
    // The status bar says, for a while, that the remote's commands need the tray.
    void sayRemoteRunsFromTray();
    void runStartup();
    // Reports a message of the start: held for the tray while the program starts into it.
    void reportAtStart(const QString& message);
    void applyGeometry(const struct StartupResult& startup);
    void keepAGripOnScreen();
    void applyMenuEnabling();
    void rememberTreeWidth();
    void SplitterMoved();
    void connectReception();
    // Loads a command file into the table and the tree; false when it did not load
    // (said).
    bool loadCommandFile(const QString& path);
    // After "Discard" on the way to the tray: the table as its command file holds it
    // (empty when it was never saved). A file that no longer loads keeps the table
    // and its changes; the failure is said.
    void revertToCommandFile();

    AppState& state_;
    Platform& platform_;
    ErrorReporter& errors_;
    MenuEnabling menus_;
    std::optional<PortSettings> port_;
    bool startupStepDone_ = false;  // Timer2 has shown the window or gone to the tray
    QStringList heldMessages_;      // said at start, waiting for the tray
    int treeWidth_ = 150;
    QPoint mouseStart_;
    std::unique_ptr<CommandFiles> files_;
    TCommandEditor* editor_ = nullptr;
    std::unique_ptr<TCommandRunner> runner_;
};
