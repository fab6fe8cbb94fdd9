/*
 * Keeps one status of the receiver (kind, device, reason) and turns it into text for the user.
 * follow() connects a source's signals, so each report changes the status through set(), which
 * emits changed(). Both lost and awaited become Missing with the source's retry interval. line(),
 * shortLine(), advice() and detail() read the status.
 */
#include "reception/receiver_state.h"

#include <QFileInfo>

#include "reception/input_source.h"

ReceiverState::ReceiverState(const Messages& messages, QObject* parent)
    : QObject(parent), messages_(messages) {}

void ReceiverState::follow(InputSource& source) {
    connect(&source, &InputSource::opened, this, &ReceiverState::listening);
    connect(&source, &InputSource::back, this, &ReceiverState::listening);
    // The signals carry only the device, so the lambda adds the retry interval.
    const auto missing = [this](const QString& device) {
        this->missing(device, InputSource::kRetryMs);
    };
    connect(&source, &InputSource::lost, this, missing);
    connect(&source, &InputSource::awaited, this, missing);
    connect(&source, &InputSource::failed, this, &ReceiverState::refused);
}

void ReceiverState::listening(const QString& device) {
    set(Kind::Listening, device);
}

void ReceiverState::missing(const QString& device, int retryMs) {
    retryMs_ = retryMs;
    set(Kind::Missing, device);
}

void ReceiverState::refused(const QString& device, const QString& reason, const QString& group) {
    // A group takes precedence over any reason, and it is what reason_ holds for NoPermission.
    if (!group.isEmpty()) {
        set(Kind::NoPermission, device, group);
    } else if (reason.isEmpty()) {
        notSet();  // the link had no line settings to open it with
    } else {
        set(Kind::Refused, device, reason);
    }
}

void ReceiverState::notSet() {
    set(Kind::NotSet, QString());
}

void ReceiverState::set(Kind kind, const QString& device, const QString& reason) {
    kind_ = kind;
    // Every change replaces all three fields, so a reason from an earlier state never lingers.
    device_ = device;
    reason_ = reason;
    Q_EMIT changed();
}

QString ReceiverState::line() const {
    return lineNaming(device_);
}

QString ReceiverState::shortLine() const {
    // "/dev/ttyUSB0" gives "ttyUSB0"; a path that has no last part keeps its whole name.
    const QString last = QFileInfo(device_).fileName();
    return lineNaming(last.isEmpty() ? device_ : last);
}

QString ReceiverState::lineNaming(const QString& device) const {
    using Id = Messages::Id;
    switch (kind_) {
        case Kind::NotOpened:
            // NotOpened says nothing: the line is empty.
            break;
        case Kind::Listening:
            return messages_.text(Id::ReceiverListening).arg(device);
        case Kind::Missing:
            return messages_.text(Id::ReceiverMissing)
                .arg(device, QString::number(retryMs_ / 1000));
        case Kind::Refused:
            return messages_.text(Id::ReceiverRefused).arg(device, reason_);
        case Kind::NoPermission:
            return messages_.text(Id::ReceiverNoPermission).arg(device, reason_);
        case Kind::NotSet:
            return messages_.text(Id::ReceiverNotSet);
    }
    return QString();
}

QString ReceiverState::advice() const {
    // Only NoPermission gives advice, naming the group held in reason_.
    return kind_ == Kind::NoPermission
               ? messages_.text(Messages::Id::ReceiverJoinGroup).arg(reason_)
               : QString();
}

QString ReceiverState::detail() const {
    const QString how = advice();
    // The advice, when there is any, follows on its own line.
    return how.isEmpty() ? line() : line() + QLatin1Char('\n') + how;
}
