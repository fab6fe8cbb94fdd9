/*
 * Writes Settings and Command values into the byte layout of the program's settings and command
 * files. Lines ends every line with CR LF, and an empty string gives a blank line that separates
 * groups or records. Keys and most values are fixed literals; only the struct fields vary.
 * writeSettings in the desktop rig builds on this layout when it replaces lines by key.
 */
#include "support/rig/files.h"

namespace files {

namespace {

struct Lines {
    QByteArray bytes;
    // Each line, even an empty one, gets CR LF appended; returning *this lets calls chain.
    Lines& operator<<(const QByteArray& line) {
        bytes += line + "\r\n";
        return *this;
    }
};

}  // namespace

QByteArray settingsFile(const Settings& s) {
    Lines f;
    f << "";
    f << "Left: " + QByteArray::number(s.left) << "Top: " + QByteArray::number(s.top)
      << "LeftPanelW: " + QByteArray::number(s.leftPanelW)
      << "LeftPanelH: " + QByteArray::number(s.leftPanelH)
      << "RightPanelW: " + QByteArray::number(s.rightPanelW)
      << "RightPanelH: " + QByteArray::number(s.rightPanelH);
    f << "";
    f << "Launch with Windows: no"
      << "Load minized on tray: " + s.loadMinimized << "Load file: " + s.loadFile
      << "Language: " + s.language;
    f << "";
    f << "Com Number: COM 1"
      << "Com Baud: " + s.comBaud << "Com Data Bits: 8"
      << "Com Stop Bits: 1"
      << "Com Device: " + s.comDevice;
    f << "";
    f << "Recognize start symbol: " + s.startSymbol;
    f << "";
    f << "Recognize delete 1: " + s.delete1;
    // Slots 2 to 8 are written with empty values, so that every key is present. The same holds for
    // the change pairs below, whose "to   " keeps its three spaces.
    for (int n = 2; n <= 8; ++n) {
        f << "Recognize delete " + QByteArray::number(n) + ": ";
    }
    f << "";
    f << "Recognize change from 1: " + s.changeFrom1 << "Recognize change to   1: " + s.changeTo1;
    for (int n = 2; n <= 8; ++n) {
        f << "Recognize change from " + QByteArray::number(n) + ": "
          << "Recognize change to   " + QByteArray::number(n) + ": ";
    }
    f << "";
    f << "Play sounds: " + s.playSounds << "Show command: yes"
      << "FontName: " + s.fontName << "FontSize: 18"
      << "FontColor: " + s.fontColor << "FontStyle: fsBold"
      << "Show time command: 3"
      << "Pause command: " + s.pauseCommand << "Pause reboot: 999"
      << "Type system: Windows XP"
      << "Timer step: 10"
      << "Timer ambit: 120"
      << "Step Mouse: 15"
      << "Step Mouse click: " + s.stepMouseClick << "Repeat window: " + s.repeatWindow;
    return f.bytes;
}

QByteArray commandFile(const QByteArray& header, const std::vector<Command>& commands) {
    Lines f;
    // The header record is followed by a blank line, and so is each command. Since `held` is
    // written only when given, a record has fourteen or fifteen lines.
    f << "Name: " + header << "";
    for (const Command& c : commands) {
        f << "Name: " + c.name << "Code: " + c.code << "Type Action: " + c.typeAction
          << "Command combination: " + c.combination << "File: " + c.file
          << "WindowHandle: " + c.windowHandle << "Run Action: " + c.runAction
          << "Key add: " + c.keyAdd << "Key add1: " + c.keyAdd1 << "Key: " + c.key
          << "MousePos X: " + c.mouseX << "MousePos Y: " + c.mouseY << "Pause: " + c.pause
          << "FileSound: " + c.fileSound;
        if (!c.held.isEmpty()) {
            f << "Held button: " + c.held;
        }
        f << "";
    }
    return f.bytes;
}

}  // namespace files
