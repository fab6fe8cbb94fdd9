/*
 * Decides which kind of receiver a device setting names. A prefix decides first; otherwise the
 * file's type on disk does.
 */
#include "reception/receiver_device.h"

#include <QFile>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace ReceiverDevice {

namespace {

constexpr unsigned kInputMajor = 13;

// On Windows every plain name is a serial port.
Kind kindOfFile(const QString& path) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return Kind::Serial;
#else
    struct stat node {};
    if (::stat(QFile::encodeName(path).constData(), &node) != 0) {
        return Kind::Serial;  // not there (yet): a serial port is looked for
    }
    // major() of st_rdev is the driver's number of a character device.
    return kindOfNode(S_ISSOCK(node.st_mode), S_ISCHR(node.st_mode), major(node.st_rdev));
#endif
}

}  // namespace

Kind kindOfNode(bool socket, bool characterDevice, unsigned major) {
    // A socket is lircd whatever else is true of it.
    if (socket) {
        return Kind::Lircd;
    }
    if (characterDevice && major == kInputMajor) {
        return Kind::InputEvents;
    }
    return Kind::Serial;
}

Choice of(const QString& device) {
    // The prefix wins over the file's type, and the rest becomes the path.
    if (device.startsWith(kEvdevPrefix)) {
        return {Kind::InputEvents, device.mid(kEvdevPrefix.size())};
    }
    if (device.startsWith(kLircPrefix)) {
        return {Kind::Lircd, device.mid(kLircPrefix.size())};
    }
    return {kindOfFile(device), device};
}

}  // namespace ReceiverDevice
