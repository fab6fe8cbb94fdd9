#pragma once

#include <QString>
#include <QStringList>

// The stored values of the list fields and the built-in captions the editor shows
// for them, position by position. A language file may replace the captions; the
// stored values never change.
namespace Vocabulary {

struct List {
    QStringList values;
    QStringList captions;

    // Position of a stored value, -1 when it is not in the list.
    int indexOf(const QString& value) const { return values.indexOf(value); }
};

const List& actionTypes();
const List& runActions();
const List& volumeActions();
const List& computerActions();
const List& mouseActions();
// What a held button does for a command, stored under "Held button: ".
const List& heldChoices();

// Modifiers of key control and the key names (the editor's key list adds one empty
// entry before them).
const QStringList& modifiers();
const QStringList& keyNames();

// Seconds the pause list offers.
const QStringList& pauseSeconds();

// Stored values used by name elsewhere in the program; the lists above are made of
// them. Each stored word is defined here once.
inline const QString kRunCommand = QStringLiteral("Run command");
inline const QString kCombinationCommand = QStringLiteral("Combination command");
inline const QString kKeyControl = QStringLiteral("Key control");
inline const QString kMouseControl = QStringLiteral("Mouse control");
inline const QString kVolumeControl = QStringLiteral("Volume control");
inline const QString kPcControl = QStringLiteral("PC control");

// "Run command" actions.
inline const QString kOpen = QStringLiteral("Open");
inline const QString kClose = QStringLiteral("Close");
inline const QString kMinimize = QStringLiteral("Minimize");
inline const QString kMaximize = QStringLiteral("Maximize");
inline const QString kActive = QStringLiteral("Active");
inline const QString kTimer = QStringLiteral("Timer");
inline const QString kPauseAction = QStringLiteral("Pause:");

// "PC control" actions.
inline const QString kShutdown = QStringLiteral("Shutdown");
inline const QString kReboot = QStringLiteral("Reboot");

// "Volume control" actions.
inline const QString kVolumeUp = QStringLiteral("Up");
inline const QString kVolumeDown = QStringLiteral("Down");
inline const QString kMute = QStringLiteral("Mute");
inline const QString kFixed = QStringLiteral("Fixed");
inline const QString kLeftChannelUp = QStringLiteral("Left channel up");
inline const QString kRightChannelUp = QStringLiteral("Right channel up");
inline const QString kLeftChannelDown = QStringLiteral("Left channel down");
inline const QString kRightChannelDown = QStringLiteral("Right channel down");

// "Mouse control" actions.
inline const QString kMouseUp = QStringLiteral("Up");
inline const QString kMouseDown = QStringLiteral("Down");
inline const QString kMouseLeft = QStringLiteral("Left");
inline const QString kMouseLeftTop = QStringLiteral("Left top");
inline const QString kMouseLeftDown = QStringLiteral("Left down");
inline const QString kMouseRight = QStringLiteral("Right");
inline const QString kMouseRightTop = QStringLiteral("Right top");
inline const QString kMouseRightDown = QStringLiteral("Right down");
inline const QString kMouseOnPosition = QStringLiteral("Mouse on position:");
inline const QString kMouseOnWindowPosition = QStringLiteral("Mouse on position for windows:");
inline const QString kLeftClick = QStringLiteral("Left button click");
inline const QString kLeftDoubleClick = QStringLiteral("Left button twice click");
inline const QString kRightClick = QStringLiteral("Right button click");
inline const QString kRightDoubleClick = QStringLiteral("Right button twice click");
inline const QString kMoveMode = QStringLiteral("Move: continuously/on step");
inline const QString kDragLeft = QStringLiteral("Left button click & left");
inline const QString kDragRight = QStringLiteral("Left button click & right");
inline const QString kDragTop = QStringLiteral("Left button click & top");
inline const QString kDragBottom = QStringLiteral("Left button click & bottom");

// "Key control": the modifiers and the key names that click instead of typing.
inline const QString kShift = QStringLiteral("Shift+");
inline const QString kCtrl = QStringLiteral("Ctrl+");
inline const QString kAlt = QStringLiteral("Alt+");
inline const QString kLeftMouse = QStringLiteral("Left mouse");
inline const QString kLeftMouseDouble = QStringLiteral("Left mouse double click");
inline const QString kMiddleMouse = QStringLiteral("Middle mouse");
inline const QString kRightMouse = QStringLiteral("Right mouse");

// What a held button does for a command: runs it once at the first burst (also what
// an empty value means), again at the repeats, or once when held long.
inline const QString kHeldOnce = QStringLiteral("once");
inline const QString kHeldRepeat = QStringLiteral("repeat");
inline const QString kHeldLongPress = QStringLiteral("long press");

// The switches of the settings file (launch with the session, start in the tray,
// sounds, hint) and the program's own tray flag (AppState::inTray).
inline const QString kYes = QStringLiteral("yes");
inline const QString kNo = QStringLiteral("no");
// AppState::learningMode while learning runs (empty otherwise).
inline const QString kLearning = QStringLiteral("y");
// AppState::tableSwitched: a command-file switch replaced the table during the pass.
inline const QString kSwitched = QStringLiteral("Y");
inline const QString kNotSwitched = QStringLiteral("N");

}  // namespace Vocabulary
