#pragma once

class QAction;
class QMainWindow;
class QMenu;
struct MenuEnabling;

// The main window's menus and the tree's context menu. The items keep the names the
// user's language files and the tests use; the main window connects them.
struct TMainMenus {
    explicit TMainMenus(QMainWindow& window);
    // Enables the items that depend on the table and the selection.
    void apply(const MenuEnabling& enabling) const;

    QMenu* Nfile;       // "File"
    QMenu* Nser;        // "Service"
    QMenu* Npom;        // "?", the help menu
    QMenu* PopupMenu1;  // the tree's context menu
    QAction *Nopen, *Nsave, *NsaveAs, *Nexit;
    QAction* NParam;   // "Settings ...": the settings dialog
    QAction* NRun;     // "Run": hide the editor in the tray and listen to the remote
    QAction* NTestIR;  // "Receiver test": the window logging received codes
    QAction* Nnpu;     // "New header": names a remote that has none
    QAction* Nnco;     // "New command"
    QAction* Ntut;     // "Learning ...": teach a code to the selected command
    QAction* Natt;     // "Customisation": edit the selected command
    QAction* Nabout;   // "About ..."
    // The context menu's items: N2 new command, N3 learning, N1 customisation,
    // N8 rename, N9 delete.
    QAction *N1, *N2, *N3, *N8, *N9;
    // The tray icon's menu: the window back, settings, the receiver test, the
    // cancelling of a running countdown or sleep timer (shown only then), and quit.
    QMenu* TrayMenu;
    QAction *TrayShow, *TraySettings, *TrayTestIR, *TrayCancelShutdown, *TrayCancelTimer, *TrayQuit;
};
