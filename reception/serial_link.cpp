#include "reception/serial_link.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

namespace {

bool dataBitsOf(int bits, QSerialPort::DataBits& out) {
    switch (bits) {
        case 5:
            out = QSerialPort::Data5;
            return true;
        case 6:
            out = QSerialPort::Data6;
            return true;
        case 7:
            out = QSerialPort::Data7;
            return true;
        case 8:
            out = QSerialPort::Data8;
            return true;
        default:
            return false;
    }
}

bool stopBitsOf(int bits, QSerialPort::StopBits& out) {
    switch (bits) {
        case 1:
            out = QSerialPort::OneStop;
            return true;
        case 2:
            out = QSerialPort::TwoStop;
            return true;
        default:
            return false;
    }
}

}  // namespace

SerialLink::SerialLink(QObject* parent) : QObject(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialLink::readyRead);
    // Queued: the port is closed after it has finished reporting, never inside its
    // own read handler.
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLink::portFailed,
            Qt::QueuedConnection);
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
        return true;
    }
    // Not plugged in yet: looked for as a device that went away. A device that is
    // there and does not open (no permission, say) waits for the settings instead.
    if (linesWhole() && !deviceThere()) {
        retry_.start();
    }
    return false;
}

bool SerialLink::linesWhole() const {
    QSerialPort::DataBits dataBits;
    QSerialPort::StopBits stopBits;
    return !settings_.device.isEmpty() && settings_.baud > 0 &&
           dataBitsOf(settings_.dataBits, dataBits) && stopBitsOf(settings_.stopBits, stopBits);
}

// Whether the device is plugged in: its node on Linux ("ttyUSB0" is /dev/ttyUSB0). On
// Windows a port name (COM3, \\.\COM10) is no file: the system lists the ports
// present; a path still names a file.
bool SerialLink::deviceThere() const {
    const QString& device = settings_.device;
#ifdef Q_OS_WIN
    const QString devicePrefix = QStringLiteral("\\\\.\\");
    const QString name = device.startsWith(devicePrefix) ? device.mid(devicePrefix.size()) : device;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        return QFileInfo::exists(name);
    }
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    return std::any_of(ports.begin(), ports.end(), [&](const QSerialPortInfo& port) {
        return port.portName().compare(name, Qt::CaseInsensitive) == 0;
    });
#else
    return QFileInfo::exists(
        device.startsWith(QLatin1Char('/')) ? device : QStringLiteral("/dev/") + device);
#endif
}

bool SerialLink::openPort() {
    QSerialPort::DataBits dataBits;
    QSerialPort::StopBits stopBits;
    if (settings_.device.isEmpty() || settings_.baud <= 0 ||
        !dataBitsOf(settings_.dataBits, dataBits) || !stopBitsOf(settings_.stopBits, stopBits)) {
        return false;
    }
    port_.setPortName(settings_.device);
    // The line settings are given before opening, so the port opens with them in one
    // step and no modem-line call is made.
    port_.setBaudRate(settings_.baud);
    port_.setDataBits(dataBits);
    port_.setStopBits(stopBits);
    port_.setParity(QSerialPort::NoParity);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    return port_.open(QIODevice::ReadOnly);
}

void SerialLink::close() {
    retry_.stop();
    if (port_.isOpen()) {
        port_.close();
    }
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

void SerialLink::portFailed(QSerialPort::SerialPortError error) {
    if (!port_.isOpen() || !meansDeviceGone(error)) {
        return;
    }
    port_.close();
    port_.clearError();
    retry_.start();
    Q_EMIT lost(settings_.device);
}

void SerialLink::retryOpen() {
    // Opening takes and drops a lock file, synced to disk, each time; while the
    // device is missing one look at the file system is all a retry costs.
    if (!deviceThere() || !openPort()) {
        return;
    }
    retry_.stop();
    Q_EMIT back(settings_.device);
}

// Waiting no time at all reports a timeout, which is no fault of the port.
void SerialLink::fetchWaiting() {
    if (port_.isOpen() && !port_.waitForReadyRead(0) &&
        port_.error() == QSerialPort::TimeoutError) {
        port_.clearError();
    }
}

qint64 SerialLink::bytesAvailable() const {
    return port_.isOpen() ? port_.bytesAvailable() : 0;
}

QByteArray SerialLink::readAll() {
    return port_.isOpen() ? port_.readAll() : QByteArray();
}
