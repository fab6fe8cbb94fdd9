#pragma once

#include <QList>
#include <QString>

// The receivers other than serial ports that the settings dialog offers: the infrared
// input devices the kernel decodes (their stable /dev/input/by-path/*-event-ir names,
// then any /dev/input/eventN the kernel's remote-control core made or whose name says
// infrared and which reports scancodes) and lircd's socket when it is there. Each is
// offered as the device text the settings keep ("evdev:<path>", "lirc:<path>") with
// the name the kernel gives it.
namespace ReceiverOffers {

struct Offer {
    QString device;
    QString name;

    bool operator==(const Offer&) const = default;
};

// `root` is put before every path the system has ("/dev/...", "/sys/...", "/run/..."),
// for tests.
QList<Offer> present(const QString& root = QString());

}  // namespace ReceiverOffers
