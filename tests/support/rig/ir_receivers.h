#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "support/rig/desktop.h"
#include "support/rig/process.h"

// Receivers that decode the remote themselves, for system tests: lircd on a private
// socket, and a named pipe that carries what a kernel input device sends.
namespace rig {

// A lircd configuration with the remote "tv" and its buttons KEY_OK and KEY_UP.
inline const QByteArray kTvRemote = R"(begin remote
  name  tv
  bits  16
  flags SPACE_ENC
  eps   30
  aeps  100
  header 9000 4500
  one   560 1690
  zero  560 560
  ptrail 560
  gap   108000
  begin codes
    KEY_OK   0x10EF
    KEY_UP   0x20DF
  end codes
end remote
)";

// lircd with the remotes of `configuration` (a lircd.conf), its socket, pid file and
// log in the home; presses are simulated with irsend, which lircd broadcasts to its
// clients as the line of a decoded frame. Its driver by default receives nothing
// itself; "udp" on a port number decodes the pulses and spaces sent there.
class Lircd {
  public:
    struct Driver {
        QString name = QStringLiteral("file");
        QString device = QStringLiteral("/dev/null");
    };
    Lircd(TestHome& home, const QByteArray& configuration);
    Lircd(TestHome& home, const QByteArray& configuration, const Driver& driver);
    ~Lircd();

    QString socket() const { return socket_; }
    // "SIMULATE <code> <repeat> <button> <remote>"; whether lircd took it.
    bool simulate(const QByteArray& code, int repeat, const QByteArray& button,
                  const QByteArray& remote) const;
    // Stops lircd, or starts it again on the same socket.
    void stop();
    void start();

  private:
    TestHome& home_;
    QString socket_;
    QString pidFile_;
    QString configuration_;
    Driver driver_;
    ChildProcess daemon_;
};

// A named pipe into which the test writes `struct input_event` records, as a kernel
// infrared receiver would send them; the test keeps it open for writing.
class InputEventPipe {
  public:
    explicit InputEventPipe(const QString& path);
    ~InputEventPipe();

    QString path() const { return path_; }
    // One frame's report: MSC_SCAN with the scancode, EV_KEY KEY_OK with `keyValue`
    // (none when negative), SYN_REPORT, stamped `ms` milliseconds after the epoch.
    bool frame(std::uint32_t scancode, int keyValue = -1, std::int64_t ms = 0);
    // Closes the writing end: the reader sees the end of the file.
    void closeWriter();
    bool openWriter();

  private:
    QString path_;
    int fd_ = -1;
};

}  // namespace rig
