/*
 * Starts private services for system tests as child processes and drives them through their
 * command-line clients. SoundServer runs pulseaudio on a socket in the runtime directory, with one
 * null sink. It keeps an environment whose PULSE_SERVER points there, and every pactl and parec
 * call runs under that environment. SystemBus runs a dbus-daemon on its own socket, then starts a
 * python dbusmock logind on it, reads the calls from the mock's log and rewrites its methods with
 * dbus-send. Each constructor polls until its service answers and throws std::runtime_error
 * otherwise. applyTo() then copies the address into a client's environment.
 */
#include "support/rig/services.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace rig {

SoundServer::SoundServer(TestHome& home, int channels) : home_(home), env_(home.environment()) {
    const QString socket = home.runtimeDir() + QStringLiteral("/pulse.sock");
    ChildProcess::Options options;
    // -n skips the default startup script, so only the two -L modules load. An exit-idle-time of
    // -1 keeps the server running with no clients. auth-anonymous lets any client on the socket
    // connect without a cookie.
    options.argv = {
        QStringLiteral("pulseaudio"),
        QStringLiteral("-n"),
        QStringLiteral("--daemonize=no"),
        QStringLiteral("--exit-idle-time=-1"),
        QStringLiteral("--use-pid-file=no"),
        QStringLiteral("--disable-shm=yes"),
        QStringLiteral("--log-target=stderr"),
        QStringLiteral("-L"),
        QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket),
        QStringLiteral("-L"),
        QStringLiteral("module-null-sink sink_name=%1 channels=%2")
            .arg(QLatin1String(kSink))
            .arg(channels)};
    options.env = env_;
    options.logBase = home.nextLogBase(QStringLiteral("pulseaudio"));
    server_ = ChildProcess(options);
    // PULSE_SERVER is set only after the launch, so pulseaudio itself starts without it, while
    // every later pactl, parec and applyTo() uses this socket.
    env_.set(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
    // Asks "pactl info" every 100 ms for up to 15 s; the first success means the socket accepts
    // clients.
    const bool ready = waitUntil(
        [&] {
            return runCommand({QStringLiteral("pactl"), QStringLiteral("info")}, env_).ok();
        },
        milliseconds(15000), milliseconds(100));
    if (!ready) {
        throw std::runtime_error("pulseaudio did not start");
    }
    // Streams that name no sink then go to the null sink, whose monitor loudestSampleWhile()
    // records.
    runCommand({QStringLiteral("pactl"), QStringLiteral("set-default-sink"), QLatin1String(kSink)},
               env_);
}

SoundServer::~SoundServer() = default;

void SoundServer::applyTo(Environment& env) const {
    // Only PULSE_SERVER is copied; the rest of the client's environment is left as it was.
    env.set(QStringLiteral("PULSE_SERVER"), env_.value(QStringLiteral("PULSE_SERVER")));
}

CommandResult SoundServer::pactl(const QStringList& arguments) const {
    return runCommand(QStringList{QStringLiteral("pactl")} + arguments, env_);
}

std::vector<int> SoundServer::sinkVolume(const QString& sink) const {
    const CommandResult r = pactl({QStringLiteral("get-sink-volume"), sink});
    std::vector<int> values;
    // Takes the first number after each channel name. Example: "Volume: front-left: 65536 / 100% /
    // 0.00 dB, front-right: 32768 / 50% / ..." yields {65536, 32768}. When pactl fails, its output
    // holds no match and the result is empty.
    static const QRegularExpression channel(QStringLiteral("[\\w-]+: (\\d+) /"));
    auto it = channel.globalMatch(QString::fromUtf8(r.out));
    while (it.hasNext()) {
        values.push_back(it.next().captured(1).toInt());
    }
    return values;
}

bool SoundServer::setSinkVolume(const QStringList& values) const {
    return pactl(QStringList{QStringLiteral("set-sink-volume"), QLatin1String(kSink)} + values)
        .ok();
}

QStringList SoundServer::playingFiles() const {
    const QByteArray out = pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}).out;
    QStringList files;
    static const QRegularExpression re(QStringLiteral("media\\.filename = \"([^\"]*)\""));
    auto it = re.globalMatch(QString::fromUtf8(out));
    while (it.hasNext()) {
        files << it.next().captured(1);
    }
    // The list is padded to one entry per "Sink Input #" header. Streams without a filename add
    // their empty strings at the end, so the count is right but the positions need not follow the
    // streams' order.
    const int streams = int(out.count("Sink Input #"));
    while (files.size() < streams) {
        files << QString();
    }
    return files;
}

int SoundServer::loudestSampleWhile(const std::function<void()>& action, milliseconds length) {
    // parec's raw samples go to its standard output; `timeout` ends it after `length`.
    ChildProcess::Options options;
    // The recording is 8 kHz mono signed 16-bit little-endian, taken from the null sink's monitor
    // with 20 ms latency.
    options.argv = {QStringLiteral("parec"),
                    QStringLiteral("-d"),
                    QStringLiteral("%1.monitor").arg(QLatin1String(kSink)),
                    QStringLiteral("--raw"),
                    QStringLiteral("--format=s16le"),
                    QStringLiteral("--channels=1"),
                    QStringLiteral("--rate=8000"),
                    QStringLiteral("--latency-msec=20")};
    options.env = env_;
    options.logBase = home_.nextLogBase(QStringLiteral("parec"));
    // The limit is rounded up to whole seconds, so 1500 ms becomes 2 s. It counts from the launch,
    // so the 300 ms wait below uses part of `length`.
    options.hardLimit = std::chrono::ceil<seconds>(length);
    ChildProcess recorder(options);
    // The recording stream needs a moment to connect; sound played before then would not be
    // captured.
    std::this_thread::sleep_for(milliseconds(300));  // the recording stream is up
    action();
    // The extra 5 s gives the recorder time to end after its limit and flush its output before
    // that output is read.
    recorder.waitForExit(length + milliseconds(5000));
    const QByteArray bytes = recorder.standardOutput();
    int loudest = 0;
    // Each pair of bytes is one little-endian sample, and a trailing odd byte is ignored. Example:
    // bytes 0x00, 0x80 make 0x8000, which is -32768 as qint16, so the result becomes 32768.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = qint16(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8);
        loudest = std::max(loudest, std::abs(int(sample)));
    }
    return loudest;
}

SystemBus::SystemBus(TestHome& home) : env_(home.environment()) {
    const QString socket = home.runtimeDir() + QStringLiteral("/system_bus_socket");
    address_ = QStringLiteral("unix:path=") + socket;
    logPath_ = home.logDir() + QStringLiteral("/logind-calls.log");
    // The daemon uses the session configuration but listens only on the private address, which
    // then stands in as the system bus.
    ChildProcess::Options bus;
    bus.argv = {QStringLiteral("dbus-daemon"), QStringLiteral("--session"),
                QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                QStringLiteral("--address=") + address_};
    bus.env = env_;
    bus.logBase = home.nextLogBase(QStringLiteral("dbus-daemon"));
    daemon_ = ChildProcess(bus);
    // The socket file appears once the daemon listens; waits up to 10 s for it.
    if (!waitUntil([&] { return QFileInfo::exists(socket); }, milliseconds(10000))) {
        throw std::runtime_error("the private system bus did not start");
    }
    // Set only after the bus is up, so the mock started next and every later dbus-send reach it
    // through --system.
    env_.set(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address_);

    ChildProcess::Options mock;
    // --system makes dbusmock connect through DBUS_SYSTEM_BUS_ADDRESS; -l writes each call it
    // receives to logPath_, which logindCalls() reads.
    mock.argv = {QStringLiteral("/usr/bin/python3"),
                 QStringLiteral("-m"),
                 QStringLiteral("dbusmock"),
                 QStringLiteral("--system"),
                 QStringLiteral("-t"),
                 QStringLiteral("logind"),
                 QStringLiteral("-l"),
                 logPath_};
    mock.env = env_;
    mock.logBase = home.nextLogBase(QStringLiteral("logind-mock"));
    logind_ = ChildProcess(mock);
    // The mock is ready once the bus reports an owner for org.freedesktop.login1; polls every 100
    // ms for up to 15 s.
    const bool ready = waitUntil(
        [&] {
            return runCommand({QStringLiteral("dbus-send"), QStringLiteral("--system"),
                               QStringLiteral("--print-reply"),
                               QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                               QStringLiteral("org.freedesktop.DBus.GetNameOwner"),
                               QStringLiteral("string:org.freedesktop.login1")},
                              env_)
                .ok();
        },
        milliseconds(15000), milliseconds(100));
    if (!ready) {
        throw std::runtime_error("the logind mock did not start");
    }
}

SystemBus::~SystemBus() = default;

void SystemBus::applyTo(Environment& env) const {
    env.set(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address_);
}

QStringList SystemBus::logindCalls() const {
    QStringList calls;
    const QString log = QString::fromUtf8(readFile(logPath_));
    for (const QString& line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "<seconds since the epoch> Method args"
        const int blank = line.indexOf(QLatin1Char(' '));
        // Everything after the first blank is kept, so "<stamp> PowerOff False" becomes "PowerOff
        // False". A line without a blank has indexOf -1 and is kept whole.
        calls << line.mid(blank + 1).trimmed();
    }
    return calls;
}

bool SystemBus::refuse(const QString& method, const QString& name, const QString& message) const {
    // `message` and `name` are pasted inside single quotes of Python source that the mock runs.
    return replaceMethod(
        method,
        QStringLiteral("raise dbus.exceptions.DBusException('%1', name='%2')").arg(message, name));
}

bool SystemBus::delay(const QString& method, int seconds) const {
    // The replacement sleeps and then returns nothing, so the caller gets a plain reply after
    // `seconds`.
    return replaceMethod(method, QStringLiteral("__import__('time').sleep(%1)").arg(seconds));
}

bool SystemBus::replaceMethod(const QString& method, const QString& code) const {
    // AddMethod takes the interface, the method name, the input signature ("b", one boolean), the
    // output signature (empty, no return value) and the Python body; it takes the place of the
    // template's method of that name.
    return runCommand(
               {QStringLiteral("dbus-send"), QStringLiteral("--system"),
                QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.login1"),
                QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.DBus.Mock.AddMethod"),
                QStringLiteral("string:org.freedesktop.login1.Manager"),
                QStringLiteral("string:") + method, QStringLiteral("string:b"),
                QStringLiteral("string:"), QStringLiteral("string:") + code},
               env_)
        .ok();
}

}  // namespace rig
