/*
 * Linux side of SerialDevice: a QSerialPort held in the private Port, so the header names no Qt
 * serial type. open() turns the settings' bit counts into Qt's values and refuses what has none,
 * then sets the line and a read bound before opening read-only. A device error that means the
 * device is gone closes the port and emits gone(). fetchWaiting() pulls in waiting bytes without
 * blocking. present() and offered() look only at device nodes under /dev or `root`.
 */
#include "reception/serial_device.h"

#include <QFileInfo>
#include <QSerialPort>

#include "core/device_names.h"
#include "reception/serial_link.h"

namespace {

// Only 5 to 8 have a Qt value; anything else returns false and leaves `out` unset, so open() stops
// before touching the port.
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

// 1 or 2 only; 3 or 0 return false.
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

struct SerialDevice::Port {
    QSerialPort serial;
};

SerialDevice::SerialDevice(QObject* parent) : QObject(parent), port_(std::make_unique<Port>()) {
    connect(&port_->serial, &QSerialPort::readyRead, this, &SerialDevice::readyRead);
    // Queued: the port is closed after it has finished reporting, never inside its
    // own read handler.
    connect(
        &port_->serial, &QSerialPort::errorOccurred, this,
        [this](QSerialPort::SerialPortError error) {
            // The error is checked when the queued call arrives, so a port closed meanwhile, or an
            // error that leaves it readable, changes nothing.
            if (!port_->serial.isOpen() || !SerialLink::meansDeviceGone(error)) {
                return;
            }
            port_->serial.close();
            // Cleared so the error that closed the port is not still reported after the next open.
            port_->serial.clearError();
            Q_EMIT gone();
        },
        Qt::QueuedConnection);
}

SerialDevice::~SerialDevice() = default;

bool SerialDevice::open(const PortSettings& settings) {
    QSerialPort::DataBits dataBits;
    QSerialPort::StopBits stopBits;
    if (!dataBitsOf(settings.dataBits, dataBits) || !stopBitsOf(settings.stopBits, stopBits)) {
        return false;
    }
    QSerialPort& serial = port_->serial;
    serial.setPortName(settings.device);
    // The line settings are given before opening, so the port opens with them in one
    // step and no modem-line call is made.
    serial.setBaudRate(settings.baud);
    serial.setDataBits(dataBits);
    serial.setStopBits(stopBits);
    serial.setParity(QSerialPort::NoParity);
    serial.setFlowControl(QSerialPort::NoFlowControl);
    // QSerialPort holds at most kMaxWaiting bytes; beyond that, later bytes stay with the system.
    serial.setReadBufferSize(kMaxWaiting);
    return serial.open(QIODevice::ReadOnly);
}

void SerialDevice::close() {
    if (port_->serial.isOpen()) {
        port_->serial.close();
    }
}

bool SerialDevice::isOpen() const {
    return port_->serial.isOpen();
}

QString SerialDevice::errorString() const {
    return port_->serial.errorString();
}

// Waiting no time at all reports a timeout, which is no fault of the port.
void SerialDevice::fetchWaiting() {
    QSerialPort& serial = port_->serial;
    if (serial.isOpen() && !serial.waitForReadyRead(0) &&
        serial.error() == QSerialPort::TimeoutError) {
        serial.clearError();
    }
}

bool SerialDevice::permissionRefused() const {
    return port_->serial.error() == QSerialPort::PermissionError;
}

qint64 SerialDevice::bytesAvailable() const {
    // A closed port answers 0 here, and readAll() an empty array, without asking QSerialPort.
    return port_->serial.isOpen() ? port_->serial.bytesAvailable() : 0;
}

QByteArray SerialDevice::readAll() {
    return port_->serial.isOpen() ? port_->serial.readAll() : QByteArray();
}

bool SerialDevice::present(const QString& device) {
    // A bare name is taken under /dev: "ttyUSB0" is looked for as /dev/ttyUSB0, while
    // "/dev/serial/by-id/x" is checked as it is.
    return QFileInfo::exists(
        device.startsWith(QLatin1Char('/')) ? device : QStringLiteral("/dev/") + device);
}

QStringList SerialDevice::offered(const QString& root) {
    const QString byId = root + QStringLiteral("/serial/by-id");
    QStringList devices;
    for (const QString& name : DeviceNames::inFolder(byId, QStringLiteral("*"))) {
        devices << byId + QLatin1Char('/') + name;
    }
    // The lists are appended one after another and nothing is removed, so a device with a by-id
    // name can also appear under its tty name.
    for (const char* pattern : {"ttyUSB*", "ttyACM*", "ttyS*"}) {
        for (const QString& name : DeviceNames::inFolder(root, QLatin1String(pattern))) {
            devices << root + QLatin1Char('/') + name;
        }
    }
    return devices;
}
