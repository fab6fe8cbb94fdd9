#include "reception/serial_link.h"

#include <QFileInfo>

SerialLink::SerialLink(QObject* parent) : InputSource(parent) {
    connect(&device_, &SerialDevice::readyRead, this, &SerialLink::readyRead);
    connect(&device_, &SerialDevice::gone, this, &SerialLink::deviceGone);
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &SerialLink::retryOpen);
}

SerialLink::~SerialLink() {
    close();
}

bool SerialLink::open(const PortSettings& settings) {
    close();
    settings_ = settings;
    if (openPort()) {
        Q_EMIT opened(settings_.device);
        return true;
    }
    // Not plugged in yet: looked for as a device that went away. A device that is
    // there and does not open (no permission, say) waits for the settings instead.
    if (!linesWhole()) {
        Q_EMIT failed(settings_.device, QString(), QString());
    } else if (!SerialDevice::present(settings_.device)) {
        retry_.start();
        Q_EMIT awaited(settings_.device);
    } else {
        Q_EMIT failed(settings_.device, device_.errorString(), groupToJoin());
    }
    return false;
}

// A serial device on Linux belongs to a group whose members may open it ("dialout"
// for most adapters); on Windows a refusal means another program holds the port.
QString SerialLink::groupToJoin() const {
    if (!device_.permissionRefused()) {
        return QString();
    }
    const QString& device = settings_.device;
    const QString group =
        QFileInfo(device.startsWith(QLatin1Char('/')) ? device : QStringLiteral("/dev/") + device)
            .group();
    return group.isEmpty() || group == QLatin1String("root") ? QStringLiteral("dialout") : group;
}

bool SerialLink::linesWhole() const {
    return !settings_.device.isEmpty() && settings_.baud > 0 && settings_.dataBits >= 5 &&
           settings_.dataBits <= 8 && (settings_.stopBits == 1 || settings_.stopBits == 2);
}

bool SerialLink::openPort() {
    return linesWhole() && device_.open(settings_);
}

void SerialLink::close() {
    retry_.stop();
    device_.close();
}

// A read fails with ReadError or ResourceError, depending on what the system said
// last: a hung-up line reads as end of file, an unplugged adapter as an input/output
// error or a device that no longer exists. Each means the device is gone. The other
// errors (a line setting the device does not have, a timeout) leave the port as it is;
// the port is opened for reading only, so no write can fail.
bool SerialLink::meansDeviceGone(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::ReadError:
        case QSerialPort::ResourceError:
        case QSerialPort::DeviceNotFoundError:
            return true;
        default:
            return false;
    }
}

void SerialLink::deviceGone() {
    retry_.start();
    Q_EMIT lost(settings_.device);
}

void SerialLink::retryOpen() {
    // Opening takes and drops a lock file, synced to disk, each time; while the
    // device is missing one look at the system's devices is all a retry costs.
    if (!SerialDevice::present(settings_.device) || !openPort()) {
        return;
    }
    retry_.stop();
    Q_EMIT back(settings_.device);
}

void SerialLink::fetchWaiting() {
    device_.fetchWaiting();
}

qint64 SerialLink::bytesAvailable() const {
    return device_.bytesAvailable();
}

QByteArray SerialLink::readAll() {
    return device_.readAll();
}
