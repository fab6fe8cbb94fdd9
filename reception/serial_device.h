#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/port_settings.h"

// One serial device opened for reading: the system's own way of reading a port, under
// the serial link. Opened with the settings' baud rate, data and stop bits, no parity
// and no flow control; the modem lines are left as the system has them. Linux reads
// with QSerialPort (serial_device.cpp); Windows with plain Win32 reads on a thread of
// its own (serial_device_windows.cpp), because QSerialPort there reads only after a
// comm event that some drivers never give.
class SerialDevice : public QObject {
    Q_OBJECT
  public:
    explicit SerialDevice(QObject* parent = nullptr);
    ~SerialDevice() override;

    // The settings' line values are whole (5 to 8 data bits, 1 or 2 stop bits) when
    // this is called. False when the device does not open: errorString() says why.
    bool open(const PortSettings& settings);
    void close();
    bool isOpen() const;
    QString errorString() const;
    // The last open was refused for want of permission (Linux); on Windows a refused
    // port is one another program holds, never a question of permission.
    bool permissionRefused() const;

    // Takes in what the system holds for the port now, without waiting, so that
    // bytesAvailable() counts it.
    void fetchWaiting();
    // Received bytes waiting to be taken, and taking all of them. What waits is
    // bounded: while the program does not take them, later bytes stay with the system,
    // which drops them once its own buffer is full.
    static constexpr qint64 kMaxWaiting = 64 * 1024;
    qint64 bytesAvailable() const;
    QByteArray readAll();

    // Whether the device is plugged in now: its node on Linux ("ttyUSB0" is
    // /dev/ttyUSB0); on Windows a port name (COM3, \\.\COM10) the system lists, or a
    // file for a path.
    static bool present(const QString& device);
    // The serial devices there are, as the settings offer them. Linux: the stable
    // names first (/dev/serial/by-id/*), then /dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*,
    // each in natural order; `root` replaces "/dev" for tests. Windows: the ports the
    // system lists (COM1, COM3...), `root` unused.
    static QStringList offered(const QString& root = QStringLiteral("/dev"));

  Q_SIGNALS:
    // Bytes arrived; delivered on the thread the device lives on (the GUI thread).
    void readyRead();
    // A read failed in a way that means the device went away; the device is closed.
    void gone();

  private:
    struct Port;
    std::unique_ptr<Port> port_;
};
