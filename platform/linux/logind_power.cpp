#include "platform/linux/logind_power.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

namespace {

// logind answers at once; a bus that does not answer must not hold the program.
constexpr int kCallTimeoutMs = 5000;

}  // namespace

namespace LogindPower {

Outcome request(Action action) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        return {QStringLiteral("no system bus (%1)").arg(bus.lastError().message())};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"),
        action == Action::PowerOff ? QStringLiteral("PowerOff") : QStringLiteral("Reboot"));
    call << false;  // not interactive
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return {};
    }
    // A request that went out and got no answer is no refusal: logind, busy or slow,
    // may still act on it.
    const QDBusError::ErrorType error = QDBusError(reply).type();
    if (error == QDBusError::NoReply || error == QDBusError::Timeout ||
        error == QDBusError::TimedOut) {
        return {QStringLiteral("logind did not answer the request within %1 seconds")
                    .arg(kCallTimeoutMs / 1000),
                true};
    }
    const QString message =
        reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return {message.isEmpty() ? QStringLiteral("no answer from logind") : message};
}

}  // namespace LogindPower
