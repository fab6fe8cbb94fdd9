// End-to-end latency of a button press through the real program: the bench writes a
// receiver's burst into a pseudo-terminal that the program reads as its serial port;
// the command it runs, "Open", starts latency_stamp, which as its first act reads the
// monotonic clock and appends it to a file. A press's figure is that reading less the
// same clock read just before the write: both moments come from the kernel's clock,
// so the bench's own wake-up and scheduling are not in it. The program lives in the
// tray on a private X server. Its recognition timer waits `Pause command`
// milliseconds after the first byte on purpose; that wait is taken off, so what is
// left is reception, the timer's accuracy, the pass, the program start and the
// stamp's own start.
//
// Two other sides start the same latency_stamp, pressed in turn with the program so
// that all see the same machine:
//  - the floor, latency_floor: a reader of a second pseudo-terminal that starts it
//    with posix_spawn as soon as bytes arrive;
//  - when lircd and irexec are installed, the usual way to run a program from a
//    remote on Linux: lircd with its udp driver, which decodes the pulses and spaces
//    of an infrared frame sent to it in one datagram, and irexec, which lircd tells
//    the button and which starts the command (through /bin/sh).
//
//   latency_bench [presses]     (200 unless given)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/rig/desktop.h"
#include "support/rig/ir_receivers.h"
#include "support/rig/pty.h"
#include "tray_setup.h"

namespace {

constexpr int kPauseCommandMs = 100;
constexpr int kWarmUp = 3;

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The file a side's latency_stamp appends its readings to, watched with inotify.
class StampFile {
  public:
    struct Stamp {
        std::int64_t at;    // the started program's first reading of the clock
        std::int64_t seen;  // when the bench woke up to it
    };

    explicit StampFile(const QString& path) : path_(path) {
        rig::writeFile(path, QByteArray());
        watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch_ < 0 ||
            inotify_add_watch(watch_, QFile::encodeName(path).constData(), IN_MODIFY) < 0) {
            throw std::runtime_error("cannot watch " + path.toStdString());
        }
    }
    ~StampFile() { close(watch_); }
    StampFile(const StampFile&) = delete;
    StampFile& operator=(const StampFile&) = delete;

    QString path() const { return path_; }

    // The next reading appended, waiting up to `limitMs` for it.
    std::optional<Stamp> next(int limitMs) {
        const std::int64_t deadline = monotonicNs() + std::int64_t(limitMs) * 1000000;
        while (true) {
            const qsizetype end = unread_.indexOf('\n');
            if (end >= 0) {
                const std::int64_t at = unread_.left(end).toLongLong();
                unread_.remove(0, end + 1);
                return Stamp{at, seen_};
            }
            const std::int64_t left = deadline - monotonicNs();
            pollfd p{watch_, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, int(left / 1000000) + 1) <= 0) {
                return std::nullopt;
            }
            seen_ = monotonicNs();
            readNew();
        }
    }

    // Drops what came after the last press's stamp (there should be nothing).
    void skipLeftovers() {
        readNew();
        unread_.clear();
    }

  private:
    void readNew() {
        char events[4096];
        while (read(watch_, events, sizeof events) > 0) {
        }
        QFile file(path_);
        if (file.open(QIODevice::ReadOnly) && file.seek(offset_)) {
            const QByteArray added = file.readAll();
            offset_ += added.size();
            unread_ += added;
        }
    }

    QString path_;
    int watch_ = -1;
    qint64 offset_ = 0;
    QByteArray unread_;
    std::int64_t seen_ = 0;
};

// One way from a press to latency_stamp, and its figures.
struct Side {
    Side(const char* title, const QString& stampFile, int deliberateWaitMs = 0)
        : title(title), stamps(stampFile), deliberateWaitMs(deliberateWaitMs) {}

    const char* title;
    std::function<bool()> send;  // writes one press; false on failure
    StampFile stamps;
    int deliberateWaitMs;  // taken off each figure
    std::vector<double> latencies, wakeUps;
    int missed = 0;

    void press(bool counted) {
        stamps.skipLeftovers();
        // Read before the write: a bench descheduled right after writing would else
        // date the press after its effect.
        const std::int64_t written = monotonicNs();
        if (!send()) {
            throw std::runtime_error(std::string("cannot send the press of ") + title);
        }
        const std::optional<StampFile::Stamp> stamp = stamps.next(3000);
        if (!stamp) {
            missed += counted ? 1 : 0;
        } else if (counted) {
            latencies.push_back(double(stamp->at - written) / 1e6 - deliberateWaitMs);
            wakeUps.push_back(double(stamp->seen - stamp->at) / 1e6);
        }
    }
};

// A UDP port on the loopback that nobody uses right now.
int freeUdpPort() {
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool bound = bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                       getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    close(s);
    if (!bound) {
        throw std::runtime_error("no free UDP port");
    }
    return ntohs(address.sin_port);
}

// The frame of KEY_OK of rig::kTvRemote as lircd's udp driver reads it: 16-bit
// little-endian lengths in units of 1/16384 s, a clear high bit a pulse, a set one a
// space. It starts and ends with a silence longer than the remote's gap, so lircd
// decodes it as soon as the datagram is in.
QByteArray tvOkFrame() {
    QByteArray frame;
    const auto add = [&](bool pulse, int us) {
        const int units = (us * 16384 + 500000) / 1000000;
        const int value = pulse ? units : units | 0x8000;
        frame += char(value & 0xff);
        frame += char(value >> 8);
    };
    add(false, 110000);
    add(true, 9000);
    add(false, 4500);
    const int code = 0x10EF;
    for (int bit = 15; bit >= 0; --bit) {
        add(true, 560);
        add(false, (code >> bit) & 1 ? 1690 : 560);
    }
    add(true, 560);
    add(false, 110000);
    return frame;
}

// lircd decoding frames sent to a UDP port, and irexec starting latency_stamp for
// every KEY_OK it reports, repeats included (presses come faster than lircd's
// repeat window).
class LircdPeer {
  public:
    LircdPeer(rig::TestHome& home, const QString& stampFile) : port_(freeUdpPort()) {
        lircd_.emplace(home, rig::kTvRemote,
                       rig::Lircd::Driver{QStringLiteral("udp"), QString::number(port_)});
        const QString lircrc = home.work(QStringLiteral("lircrc"));
        rig::writeFile(lircrc,
                       "begin\n  prog = irexec\n  button = KEY_OK\n  repeat = 1\n"
                       "  config = " QUENDA_LATENCY_STAMP " " +
                           QFile::encodeName(stampFile) + "\nend\n");
        rig::ChildProcess::Options options;
        options.argv = {QStringLiteral("irexec"), lircrc};
        options.env = home.environment();
        options.env.set(QStringLiteral("LIRC_SOCKET_PATH"), lircd_->socket());
        options.logBase = home.nextLogBase(QStringLiteral("irexec"));
        options.hardLimit = rig::seconds(3600);
        irexec_ = rig::ChildProcess(options);
        socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(std::uint16_t(port_));
        if (socket_ < 0 ||
            connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("no socket to lircd's udp driver");
        }
    }
    ~LircdPeer() { close(socket_); }

    bool send() const {
        static const QByteArray frame = tvOkFrame();
        return ::send(socket_, frame.constData(), std::size_t(frame.size()), 0) == frame.size();
    }

  private:
    int port_;
    std::optional<rig::Lircd> lircd_;
    rig::ChildProcess irexec_;
    int socket_ = -1;
};

// On the search path, where the rig looks for it.
bool installed(const char* program) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

double median(const std::vector<double>& sorted) {
    return bench::percentile(sorted, 0.5);
}
double p99(const std::vector<double>& sorted) {
    return bench::percentile(sorted, 0.99);
}

void printLoad(const char* when) {
    const QList<QByteArray> load = rig::readFile(QStringLiteral("/proc/loadavg")).split(' ');
    std::printf("Load average %s: %s\n", when, load.mid(0, 3).join(' ').constData());
}

// `side` and `floor` with their latencies sorted.
void printSide(const Side& side, const Side& floor) {
    const std::vector<double>& l = side.latencies;
    std::printf("%-15s median %5.2f ms, 90th %5.2f, 99th %6.2f, min %5.2f, max %6.2f", side.title,
                median(l), bench::percentile(l, 0.9), p99(l), l.front(), l.back());
    if (&side != &floor) {
        std::printf("; to the floor: median %.2fx, 99th %.2fx", median(l) / median(floor.latencies),
                    p99(l) / p99(floor.latencies));
    }
    std::printf(" (%zu presses, %d without effect)\n", l.size(), side.missed);
}

}  // namespace

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    try {
        rig::Desktop desktop({.trayHost = true});
        rig::TestHome& home = desktop.home();

        rig::PseudoTerminal receiver;
        Side program("program", home.work(QStringLiteral("program-stamps")), kPauseCommandMs);
        program.send = [&] { return receiver.send("ABC"); };
        const QString remote = home.work(QStringLiteral("bench.pci"));
        rig::writeFile(
            remote, bench::openCommandFile(" 41 42 43", QStringLiteral(QUENDA_LATENCY_STAMP " ") +
                                                            program.stamps.path()));
        const std::unique_ptr<rig::Quenda> quenda =
            bench::startInTray(desktop, receiver.devicePath(), remote, kPauseCommandMs);
        if (!quenda) {
            return 1;
        }

        rig::PseudoTerminal floorPort;
        Side floor("floor", home.work(QStringLiteral("floor-stamps")));
        floor.send = [&] { return floorPort.send("ABC"); };
        QProcess floorReader;
        floorReader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        floorReader.start(
            QStringLiteral(QUENDA_LATENCY_FLOOR),
            {floorPort.devicePath(), QStringLiteral(QUENDA_LATENCY_STAMP), floor.stamps.path()});
        if (!floorReader.waitForStarted()) {
            std::fprintf(stderr, "the floor reader did not start\n");
            return 1;
        }

        std::vector<Side*> sides{&program, &floor};
        std::unique_ptr<LircdPeer> lircd;
        Side peer("lircd + irexec", home.work(QStringLiteral("peer-stamps")));
        if (installed("lircd") && installed("irexec")) {
            lircd = std::make_unique<LircdPeer>(home, peer.stamps.path());
            peer.send = [&] { return lircd->send(); };
            sides.push_back(&peer);
        }

        std::printf("Nice value of the bench and what it starts: %d\n",
                    getpriority(PRIO_PROCESS, 0));
        printLoad("before");
        for (int i = 0; i < kWarmUp + presses; ++i) {
            for (Side* side : sides) {
                side->press(i >= kWarmUp);
                // After the program's press its pass goes on with its feedback (the
                // hint waits 50 ms): the next press comes once it has ended, as a
                // user's next press would.
                std::this_thread::sleep_for(std::chrono::milliseconds(side == &program ? 150 : 20));
            }
        }
        printLoad("after");
        floorReader.kill();
        floorReader.waitForFinished();
        for (Side* side : sides) {
            if (side->latencies.empty()) {
                std::fprintf(stderr, "no press of %s had an effect\n", side->title);
                return 1;
            }
            std::sort(side->latencies.begin(), side->latencies.end());
        }

        bench::printMachine();
        std::printf(
            "From the monotonic clock read just before the write of a press to the one the\n"
            "started program reads first; the program's %d ms recognition pause taken off:\n",
            kPauseCommandMs);
        for (Side* side : sides) {
            printSide(*side, floor);
        }
        if (!lircd) {
            std::printf("(lircd + irexec: not installed)\n");
        }
        std::vector<double> wakeUps;
        for (const Side* side : sides) {
            wakeUps.insert(wakeUps.end(), side->wakeUps.begin(), side->wakeUps.end());
        }
        std::sort(wakeUps.begin(), wakeUps.end());
        std::printf(
            "The bench's own wake-up after a stamp (what timing by it would add to every "
            "side):\n  median %.2f ms, 99th %.2f ms\n",
            median(wakeUps), p99(wakeUps));
        const bool allRan = std::all_of(sides.begin(), sides.end(),
                                        [](const Side* side) { return side->missed == 0; });
        return allRan ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "latency_bench: %s\n", e.what());
        return 1;
    }
}
