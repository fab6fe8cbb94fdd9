// The receiver's state as the status bar and the tray icon's tooltip say it, from the
// events that reach it, in the built-in words and in a language's.
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "reception/receiver_state.h"

namespace {

TEST(ReceiverState, EachEventGivesItsLineAndOnlyAPermissionRefusalAdvice) {
    Messages messages;
    ReceiverState state(messages);
    QSignalSpy changed(&state, &ReceiverState::changed);
    EXPECT_EQ(state.line(), QString()) << "nothing said before the port was opened";
    const QString device = QStringLiteral("/dev/ttyUSB0");
    const struct {
        std::function<void()> event;
        ReceiverState::Kind kind;
        const char* line;
        const char* advice;
    } cases[] = {
        {[&] { state.listening(device); }, ReceiverState::Kind::Listening,
         "Receiver: listening on /dev/ttyUSB0", ""},
        {[&] { state.missing(device, 2000); }, ReceiverState::Kind::Missing,
         "Receiver: /dev/ttyUSB0 is missing; looked for every 2 s", ""},
        {[&] { state.refused(device, QStringLiteral("Permission denied"), "dialout"); },
         ReceiverState::Kind::NoPermission,
         "Receiver: no permission to open /dev/ttyUSB0; join the group dialout",
         "To join the group dialout: sudo usermod -aG dialout $USER, then log out and in again."},
        {[&] { state.refused(device, QStringLiteral("Device or resource busy"), QString()); },
         ReceiverState::Kind::Refused,
         "Receiver: /dev/ttyUSB0 does not open: Device or resource busy", ""},
        // The link had no whole line settings to open the device with.
        {[&] { state.refused(device, QString(), QString()); }, ReceiverState::Kind::NotSet,
         "Receiver: no port; its settings are not whole numbers", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int before = int(changed.count());
        c.event();
        EXPECT_EQ(changed.count(), before + 1);
        EXPECT_EQ(state.kind(), c.kind);
        EXPECT_EQ(state.line(), QString::fromUtf8(c.line));
        EXPECT_EQ(state.advice(), QString::fromUtf8(c.advice));
        EXPECT_EQ(state.detail(), *c.advice ? state.line() + '\n' + state.advice() : state.line());
    }

    // The words are looked up when asked: a language applied later speaks at once.
    messages.set(Messages::Id::ReceiverListening, QStringLiteral("Приемник: прием с %1"));
    state.listening(QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(state.line(), QStringLiteral("Приемник: прием с /dev/ttyS0"));
}

}  // namespace
