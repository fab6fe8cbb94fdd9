#pragma once

#include <QByteArray>
#include <QSerialPort>
#include <QTimer>

#include "core/port_settings.h"
#include "reception/input_source.h"
#include "reception/serial_device.h"

// The serial port the receiver is plugged into: opened with the settings' device,
// baud rate, data and stop bits, no parity and no flow control. Nothing here touches
// the modem lines, so a pseudo-terminal serves as well as a real port. The reading
// itself is the system's (SerialDevice).
//
// A receiver can go away while the program runs (an adapter unplugged, the other
// end of a line hung up). The port then reports an error or end of file at every
// turn of the event loop; the link closes it instead, says so once, and tries to
// open the same device again every two seconds until it is back. A device that is
// not there when the port is opened (an adapter plugged in later) is looked for in
// the same way. Nothing else runs while the device is missing.
class SerialLink : public InputSource {
    Q_OBJECT
  public:
    explicit SerialLink(QObject* parent = nullptr);
    ~SerialLink() override;

    // False when the port cannot be set up or opened; the caller shows the settings
    // error. When only the device is missing, the link goes on looking for it
    // (waitingForDevice()) and says `back` once it opens. Opening again closes the
    // port that was open.
    bool open(const PortSettings& settings);
    // Closes the port and gives up looking for a lost device.
    void close() override;
    bool waitingForDevice() const override { return retry_.isActive(); }
    // Whether an error of the open port means that its device went away.
    static bool meansDeviceGone(QSerialPort::SerialPortError error);
    bool isOpen() const override { return device_.isOpen(); }
    QString errorString() const override { return device_.errorString(); }

    // Takes in, without waiting, what the device sent while the event loop was held
    // up, announcing it with readyRead() at once; nothing when nothing came.
    void fetchWaiting();
    // Received bytes waiting to be taken, and taking all of them.
    qint64 bytesAvailable() const;
    QByteArray readAll();

  private:
    void deviceGone();
    void retryOpen();
    bool openPort();
    bool linesWhole() const;
    QString groupToJoin() const;

    SerialDevice device_;
    PortSettings settings_;
    QTimer retry_;
};
