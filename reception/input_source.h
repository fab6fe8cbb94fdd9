#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "reception/receiver_device.h"

// What every receiver is to the reception: a device that is opened, may go away
// and come back, and says why it does not open in the system's words. A receiver
// that goes away is closed, said once (`lost`) and opened again every two seconds
// until it is back (`back`); one missing when it is opened is looked for the same way.
class InputSource : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    static constexpr int kRetryMs = 2000;

    // Closes the device and gives up looking for a lost one.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool waitingForDevice() const = 0;
    virtual QString errorString() const = 0;

  Q_SIGNALS:
    // Something arrived to be taken; delivered on the GUI thread.
    void readyRead();
    // The open device failed and was closed; it is looked for again.
    void lost(const QString& device);
    // The lost device was opened again.
    void back(const QString& device);
    // open() opened the device; or found it missing and looks for it from now on; or
    // could not open it and waits for other settings: `reason` in the system's words
    // (empty when the settings name nothing to open), `group` the group that may open
    // the device when the system refused for want of permission.
    void opened(const QString& device);
    void awaited(const QString& device);
    void failed(const QString& device, const QString& reason, const QString& group);
};

// One button press as a receiver that decodes the remote itself reports it: the code
// text the reception buffer takes, and whether the receiver marked it as a repeat of
// a held button.
struct DecodedPress {
    QString code;
    bool markedRepeat = false;

    bool operator==(const DecodedPress&) const = default;
};

// A receiver that hands over whole presses (a kernel input device, lircd) instead of
// bytes. Presses are read whenever they come and wait here until taken.
class PressSource : public InputSource {
  public:
    using InputSource::InputSource;

    // False when the device does not open; when it is only missing, it is looked for
    // (waitingForDevice()) and `back` is said once it opens.
    virtual bool open(const QString& path) = 0;
    // The presses read since the last call, oldest first.
    virtual QList<DecodedPress> takePresses() = 0;

    // A source for the kind (not Serial). Where the system has no such receivers, one
    // that never opens and says so.
    static std::unique_ptr<PressSource> create(ReceiverDevice::Kind kind);
};
