#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "../test_helpers.h"
#include "reception/serial_device.h"
#include "settings/dialog_values.h"
#include "settings/receiver_offers.h"

#ifndef _WIN32
// The stable names first, then the USB adapters, then the built-in ports, each in
// natural order (ttyS2 before ttyS10); other devices are not offered.
TEST(DialogValues, SerialDevicesStableNamesFirstInNaturalOrder) {
    QTemporaryDir dev;
    ASSERT_TRUE(QDir(dev.path()).mkpath(QStringLiteral("serial/by-id")));
    for (const char* name : {"ttyS10", "ttyS2", "ttyACM0", "ttyUSB1", "ttyUSB0", "tty0", "sda",
                             "serial/by-id/usb-FTDI_receiver-if00-port0"}) {
        ASSERT_TRUE(TestFiles::writeBytes(dev.filePath(QLatin1String(name)), QByteArray()));
    }
    const QString root = dev.path();
    EXPECT_EQ(
        SerialDevice::offered(root),
        (QStringList{root + "/serial/by-id/usb-FTDI_receiver-if00-port0", root + "/ttyUSB0",
                     root + "/ttyUSB1", root + "/ttyACM0", root + "/ttyS2", root + "/ttyS10"}));
    EXPECT_TRUE(SerialDevice::offered(root + "/none").isEmpty());
}

// The infrared receivers offered beside the serial ports, with their kernel names: the
// stable by-path names first, then input devices of the kernel's remote-control core
// or named as infrared receivers that report scancodes, then lircd's socket, once.
TEST(DialogValues, ReceiverOffersInfraredInputDevicesAndLircd) {
    QTemporaryDir tree;
    const QString root = tree.path();
    const auto write = [&](const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(QDir(root).mkpath(QFileInfo(root + path).path()));
        ASSERT_TRUE(TestFiles::writeBytes(root + path, bytes));
    };
    const auto link = [&](const QString& target, const QString& path) {
        ASSERT_TRUE(QDir(root).mkpath(QFileInfo(root + path).path()));
        ASSERT_TRUE(QFile::link(target, root + path));
    };
    // {event, sysfs folder of its input device, name, msc capabilities}
    const struct {
        const char* event;
        const char* device;
        const char* name;
        const char* msc;
    } inputs[] = {
        {"event3", "/platform/ir-receiver@12/rc/rc0/input3", "gpio_ir_recv", "10"},
        {"event5", "/platform/i8042/serio0/input/input5", "AT Translated Set 2 keyboard", "10"},
        {"event7", "/pnp0/00:04/input/input7", "ITE8713 CIR transceiver", "10"},
        {"event10", "/pci0000:00/usb1/1-2/rc/rc1/input10", "Media Center Ed. eHome Infrared", "0"},
        {"event2", "/pci0000:00/usb1/1-3/input/input2", "Logitech USB Receiver Remote", "0"},
        {"event11", "/virtual/input/input11", "", ""},
    };
    for (const auto& in : inputs) {
        const QString folder = QStringLiteral("/sys/devices") + QLatin1String(in.device);
        write(folder + "/name", QByteArray(in.name) + "\n");
        write(folder + "/capabilities/msc", QByteArray(in.msc) + "\n");
        link(root + folder, QStringLiteral("/sys/class/input/%1/device").arg(in.event));
        write(QStringLiteral("/dev/input/%1").arg(in.event), QByteArray());
    }
    link(QStringLiteral("../event3"), "/dev/input/by-path/platform-ir-receiver@12-event-ir");
    link(QStringLiteral("../event5"), "/dev/input/by-path/platform-i8042-serio-0-event-kbd");
    write("/run/lirc/lircd", QByteArray());
    link(root + "/run", "/var/run");

    using Offer = ReceiverOffers::Offer;
    EXPECT_EQ(
        ReceiverOffers::present(root),
        (QList<Offer>{{"evdev:" + root + "/dev/input/by-path/platform-ir-receiver@12-event-ir",
                       "gpio_ir_recv"},
                      {"evdev:" + root + "/dev/input/event7", "ITE8713 CIR transceiver"},
                      {"evdev:" + root + "/dev/input/event10", "Media Center Ed. eHome Infrared"},
                      {"lirc:" + root + "/run/lirc/lircd", "lircd"}}));
    EXPECT_TRUE(ReceiverOffers::present(root + "/none").isEmpty());
}
#endif
