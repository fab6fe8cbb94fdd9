/*
 * Provides the infrared input sources for tests. Lircd writes its configuration into the work
 * folder, puts its socket and pid file in the runtime folder, and counts as started only once an
 * irsend LIST over that socket succeeds; simulate then sends presses through the same socket.
 * InputEventPipe makes a named pipe that plays the part of a kernel input device and writes whole
 * input_event frames into it. Both live only as long as their objects, which remove their socket
 * or pipe at the end.
 */
#include "support/rig/ir_receivers.h"

#include "support/input_event_record.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace rig {

Lircd::Lircd(TestHome& home, const QByteArray& configuration)
    : Lircd(home, configuration, Driver{}) {}

// The configuration is written before start() because lircd reads it at launch.
Lircd::Lircd(TestHome& home, const QByteArray& configuration, const Driver& driver)
    : home_(home),
      socket_(home.runtimeDir() + QStringLiteral("/lircd")),
      pidFile_(home.runtimeDir() + QStringLiteral("/lircd.pid")),
      configuration_(home.work(QStringLiteral("lircd.conf"))),
      driver_(driver) {
    writeFile(configuration_, configuration);
    start();
}

Lircd::~Lircd() {
    stop();
}

// --nodaemon keeps lircd in the foreground, so ChildProcess owns it and can stop it.
void Lircd::start() {
    ChildProcess::Options options;
    // -a: irsend may simulate presses.
    options.argv = {QStringLiteral("lircd"),
                    QStringLiteral("--nodaemon"),
                    QStringLiteral("-a"),
                    QStringLiteral("-H"),
                    driver_.name,
                    QStringLiteral("-d"),
                    driver_.device,
                    QStringLiteral("-o"),
                    socket_,
                    QStringLiteral("-P"),
                    pidFile_,
                    configuration_};
    options.env = home_.environment();
    options.logBase = home_.nextLogBase(QStringLiteral("lircd"));
    daemon_ = ChildProcess(options);
    // Ready means the socket file exists and a LIST sent with two empty arguments succeeds. The
    // check is retried every 100 ms for up to 10 s, and each irsend call is limited to 5 s.
    const bool ready = waitUntil(
        [&] {
            return QFileInfo::exists(socket_) &&
                   runCommand({QStringLiteral("irsend"), QStringLiteral("-d"), socket_,
                               QStringLiteral("LIST"), QString(), QString()},
                              home_.environment(), seconds(5))
                       .ok();
        },
        milliseconds(10000), milliseconds(100));
    if (!ready) {
        throw std::runtime_error("lircd did not start");
    }
}

void Lircd::stop() {
    if (daemon_.running()) {
        daemon_.stop();
    }
    // Removing the socket means a later start() cannot mistake the old file for the new daemon's
    // socket.
    QFile::remove(socket_);
}

bool Lircd::simulate(const QByteArray& code, int repeat, const QByteArray& button,
                     const QByteArray& remote) const {
    // The repeat count is written as two hex digits. For example, code "C", repeat 10, button "B"
    // and remote "R" give "C 0a B R".
    const QString line = QStringLiteral("%1 %2 %3 %4")
                             .arg(QString::fromLatin1(code))
                             .arg(repeat, 2, 16, QLatin1Char('0'))
                             .arg(QString::fromLatin1(button), QString::fromLatin1(remote));
    return runCommand({QStringLiteral("irsend"), QStringLiteral("-d"), socket_,
                       QStringLiteral("SIMULATE"), line},
                      home_.environment(), seconds(5))
        .ok();
}

InputEventPipe::InputEventPipe(const QString& path) : path_(path) {
    // mkfifo fails if something already exists at the path; both that and a failed open throw.
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0 || !openWriter()) {
        throw std::runtime_error("no named pipe for input events");
    }
}

InputEventPipe::~InputEventPipe() {
    closeWriter();
    QFile::remove(path_);
}

// Read and write: opening does not wait for a reader, and the pipe stays whole while
// the program has not opened it yet.
bool InputEventPipe::openWriter() {
    closeWriter();
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CLOEXEC);
    return fd_ >= 0;
}

void InputEventPipe::closeWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// One frame is an MSC_SCAN record with the scancode, then, when keyValue is not negative, a KEY_OK
// key record, then SYN_REPORT; all three share the timestamp `ms`. A keyValue of -1 gives two
// records. The whole frame goes out in one write, and the result is true only if every byte was
// written.
bool InputEventPipe::frame(std::uint32_t scancode, int keyValue, std::int64_t ms) {
    const auto record = [&](std::uint16_t type, std::uint16_t code, std::int32_t value) {
        // The timestamp is split into seconds and microseconds, so 1234 ms becomes 1 s and 234000
        // µs.
        return inputEventRecord(ms, type, code, value);
    };
    QByteArray bytes = record(EV_MSC, MSC_SCAN, std::int32_t(scancode));
    if (keyValue >= 0) {
        bytes += record(EV_KEY, KEY_OK, keyValue);
    }
    bytes += record(EV_SYN, SYN_REPORT, 0);
    return fd_ >= 0 && ::write(fd_, bytes.constData(), bytes.size()) == bytes.size();
}

}  // namespace rig
