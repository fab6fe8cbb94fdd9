#pragma once

#include <QObject>
#include <QString>

#include "core/messages.h"

class InputSource;

// What the receiver is doing, in the user's words, for the status bar and the tray
// icon's tooltip: which device the program listens on, that the device is missing
// and looked for, or why it does not open. It holds no widget: whatever brings codes
// in (the serial link now) feeds it its events, and it says each change.
class ReceiverState : public QObject {
    Q_OBJECT
  public:
    enum class Kind { NotOpened, Listening, Missing, Refused, NoPermission, NotSet };

    explicit ReceiverState(const Messages& messages, QObject* parent = nullptr);

    // Takes a receiver's events: opened and back, lost and awaited, failed.
    void follow(InputSource& source);

    void listening(const QString& device);
    // Not there; looked for again every `retryMs`.
    void missing(const QString& device, int retryMs);
    // It does not open. `group` names the group that may open it when the system
    // refused for want of permission; empty otherwise.
    void refused(const QString& device, const QString& reason, const QString& group);
    // The port's settings name no port that can be opened.
    void notSet();

    Kind kind() const { return kind_; }
    // One line naming the device by its whole path.
    QString line() const;
    // The same line naming the device by its last part (ttyUSB0, event-ir, lircd), for
    // the status bar, where the notes beside it need their room.
    QString shortLine() const;
    // How the user can mend it, where that is known; else empty.
    QString advice() const;
    // The line and the advice.
    QString detail() const;

  Q_SIGNALS:
    void changed();

  private:
    QString lineNaming(const QString& device) const;
    void set(Kind kind, const QString& device, const QString& reason = QString());

    const Messages& messages_;
    Kind kind_ = Kind::NotOpened;
    QString device_;
    QString reason_;  // the system's words, or the group for NoPermission
    int retryMs_ = 0;
};
