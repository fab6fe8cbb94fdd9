#include "reception/evdev_source.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {

// The enabled protocol of the receiver behind /dev/input/eventN: its input device's
// parent in sysfs is the remote-control device, whose "protocols" file names them.
QString protocolOf(const QString& path) {
    const QString node = QFileInfo(path).canonicalFilePath();
    const QString name = QFileInfo(node).fileName();
    if (!node.startsWith(QLatin1String("/dev/input/event"))) {
        return QString();
    }
    const QString input =
        QFileInfo(QStringLiteral("/sys/class/input/%1/device").arg(name)).canonicalFilePath();
    if (input.isEmpty()) {
        return QString();
    }
    QFile protocols(QFileInfo(input).path() + QStringLiteral("/protocols"));
    if (!protocols.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return InputEvents::enabledProtocol(protocols.read(4096));
}

// False only when the device answers that it reports no scancodes; a file that is no
// input device (the ioctl fails) may carry the records all the same.
bool mayReportScancodes(int fd) {
    unsigned long bits[(MSC_MAX + 8 * sizeof(unsigned long)) / (8 * sizeof(unsigned long))] = {};
    if (::ioctl(fd, EVIOCGBIT(EV_MSC, sizeof bits), bits) < 0) {
        return true;
    }
    const unsigned perWord = 8 * sizeof(unsigned long);
    return (bits[MSC_SCAN / perWord] >> (MSC_SCAN % perWord)) & 1;
}

}  // namespace

int EvdevSource::openDevice(const QString& path, QString& refusal) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES) {
            // What to do about it, beside the system's word.
            refusal = QString::fromLocal8Bit(strerror(EACCES)) +
                      QStringLiteral(
                          " (reading input devices takes membership of the group "
                          "\"input\"; join it and log in again)");
        }
        return -1;
    }
    if (!mayReportScancodes(fd)) {
        ::close(fd);
        refusal = QStringLiteral("the input device reports no scancodes (no infrared receiver)");
        return -1;
    }
    events_ = InputEvents(protocolOf(path));
    return fd;
}
