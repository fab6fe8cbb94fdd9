#pragma once

#include <QString>

// Which kind of receiver the settings' device names. "evdev:<path>" is a kernel input
// device (an infrared receiver the kernel decodes, or anything that reads like one),
// "lirc:<path>" the socket of lircd; a plain path is looked at: a UNIX socket is
// lircd, a character device of the input subsystem an input device, anything else
// (a serial port, a name that is not there yet, a Windows port name) a serial port.
namespace ReceiverDevice {

enum class Kind { Serial, InputEvents, Lircd };

struct Choice {
    Kind kind = Kind::Serial;
    QString path;  // without the prefix

    bool operator==(const Choice&) const = default;
};

inline const QString kEvdevPrefix = QStringLiteral("evdev:");
inline const QString kLircPrefix = QStringLiteral("lirc:");

Choice of(const QString& device);

// The rule for a file that is there: its type, and for a character device the major
// number of its driver (13 is the input subsystem).
Kind kindOfNode(bool socket, bool characterDevice, unsigned major);

}  // namespace ReceiverDevice
