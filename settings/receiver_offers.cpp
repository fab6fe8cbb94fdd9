/*
 * Lists the receivers other than serial ports by reading the device tree below `root`. The by-path
 * infrared links come first, then any other event device that sysfs shows under an rc device or
 * that has an infrared name and reports scancodes, then lircd's socket. Each event device is
 * described from its sysfs folder: its name, whether its path lies below an rcN device, and
 * whether its msc mask has the scan bit. The set of event names already offered keeps a device
 * that was reached through a by-path link from being offered a second time.
 */
#include "settings/receiver_offers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "core/device_names.h"
#include "reception/receiver_device.h"

namespace {

constexpr unsigned kMscScanBit = 1u << 4;  // MSC_SCAN in the "msc" capability mask

QString readLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    // A missing or unreadable file gives an empty text. Only the first 256 bytes are read, then
    // trimmed.
    return QString::fromUtf8(file.read(256)).trimmed();
}

// What sysfs tells of the input device behind /dev/input/<event>.
struct InputDevice {
    QString name;
    bool remoteControlCore = false;  // made by the kernel's remote-control core
    bool reportsScancodes = false;
};

InputDevice describe(const QString& root, const QString& event) {
    const QString device = root + QStringLiteral("/sys/class/input/%1/device").arg(event);
    InputDevice d;
    d.name = readLine(device + QStringLiteral("/name"));
    // The remote-control core's input devices hang below its rcN device.
    d.remoteControlCore = QFileInfo(device).canonicalFilePath().contains(
        QRegularExpression(QStringLiteral("/rc/rc\\d+/")));
    bool ok = false;
    const QString msc = readLine(device + QStringLiteral("/capabilities/msc"));
    // The mask is hexadecimal: "10" is 16, which has bit 4 set. A text that does not parse leaves
    // ok false, so the device counts as reporting no scancodes.
    d.reportsScancodes = (msc.toUInt(&ok, 16) & kMscScanBit) && ok;
    return d;
}

bool nameSaysInfrared(const QString& name) {
    static const QRegularExpression words(
        QStringLiteral("(^|[^a-z])(ir|cir|infrared|remote)([^a-z]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    return words.match(name).hasMatch();
}

}  // namespace

namespace ReceiverOffers {

QList<Offer> present(const QString& root) {
    QList<Offer> offers;
    QSet<QString> offered;  // eventN
    const QString byPath = root + QStringLiteral("/dev/input/by-path");
    for (const QString& link : DeviceNames::inFolder(byPath, QStringLiteral("*-event-ir"))) {
        const QString path = byPath + QLatin1Char('/') + link;
        // The link is resolved to its target, so the eventN name matches the names the second loop
        // lists.
        const QString event = QFileInfo(QFileInfo(path).canonicalFilePath()).fileName();
        offered << event;
        offers << Offer{ReceiverDevice::kEvdevPrefix + path, describe(root, event).name};
    }
    const QString input = root + QStringLiteral("/dev/input");
    for (const QString& event : DeviceNames::inFolder(input, QStringLiteral("event*"))) {
        if (offered.contains(event)) {
            continue;
        }
        const InputDevice d = describe(root, event);
        // A name such as "gpio-ir" matches the infrared words, but it counts only together with
        // reported scancodes. A device of the rc core is taken on that alone.
        if (d.remoteControlCore || (nameSaysInfrared(d.name) && d.reportsScancodes)) {
            offers << Offer{ReceiverDevice::kEvdevPrefix + input + QLatin1Char('/') + event,
                            d.name};
        }
    }
    // /var/run is mostly a link to /run: one socket is offered once.
    QSet<QString> sockets;
    for (const char* socket : {"/run/lirc/lircd", "/var/run/lirc/lircd"}) {
        const QFileInfo info(root + QLatin1String(socket));
        if (info.exists() && !info.isDir() && !sockets.contains(info.canonicalFilePath())) {
            sockets << info.canonicalFilePath();
            offers << Offer{ReceiverDevice::kLircPrefix + info.filePath(), QStringLiteral("lircd")};
        }
    }
    return offers;
}

}  // namespace ReceiverOffers
