#include <windows.h>

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSerialPortInfo>
#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "core/device_names.h"
#include "reception/serial_device.h"

// Windows reads the port with plain blocking ReadFile calls on a thread of its own,
// not with QSerialPort. QSerialPort reads only once WaitCommEvent reports received
// bytes, and Wine ends that wait at once on a line without modem signals (a
// pseudo-terminal behind a COM port), so under Wine its reads never come. A plain
// ReadFile of one byte with a total timeout behaves the same on Windows and under
// Wine: it returns as soon as a byte is there, or empty after the timeout. Wine does
// not honour the "return at once with what is there" form of the timeouts (interval
// and multiplier MAXDWORD): it waits out the whole constant. So the thread reads one
// byte, then what ClearCommError says is queued behind it, and hands the bytes to the
// device's thread with a queued call. The timeout is how soon the thread notices
// that the device is being closed. (An overlapped read waited for with a
// QWinEventNotifier would also do; the thread keeps to one plain blocking call whose
// behaviour was seen to be the same under Wine as on Windows.)

namespace {

constexpr DWORD kReadTimeoutMs = 50;

// "COM3" and "COM10" open as \\.\COM3 and \\.\COM10 (only COM1 to COM9 have plain
// names); a name that already has the prefix or is a path opens as it is.
std::wstring devicePath(const QString& device) {
    const bool plainName =
        !device.contains(QLatin1Char('\\')) && !device.contains(QLatin1Char('/'));
    const QString path = plainName ? QStringLiteral("\\\\.\\") + device : device;
    return path.toStdWString();
}

QString systemError(DWORD code) {
    return qt_error_string(int(code));
}

// The line as the settings want it: no parity, no flow control. The modem lines keep
// what the system gave them, except that a handshake on them (which is flow control)
// becomes a line held on; some receivers take their power from DTR or RTS.
bool setLine(HANDLE handle, const PortSettings& settings) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle, &dcb)) {
        return false;
    }
    dcb.BaudRate = DWORD(settings.baud);
    dcb.ByteSize = BYTE(settings.dataBits);
    dcb.StopBits = settings.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.Parity = NOPARITY;
    dcb.fParity = FALSE;
    dcb.fBinary = TRUE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fAbortOnError = FALSE;
    if (dcb.fDtrControl == DTR_CONTROL_HANDSHAKE) {
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
    }
    if (dcb.fRtsControl == RTS_CONTROL_HANDSHAKE || dcb.fRtsControl == RTS_CONTROL_TOGGLE) {
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
    }
    if (!SetCommState(handle, &dcb)) {
        return false;
    }
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = kReadTimeoutMs;
    return SetCommTimeouts(handle, &timeouts);
}

}  // namespace

struct SerialDevice::Port {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::thread reader;
    std::atomic<bool> stopping = false;
    // Counts the openings, so that a failure the thread of an earlier opening reports
    // late closes nothing.
    quint64 opening = 0;
    QString error;

    mutable QMutex mutex;  // guards `received`
    QByteArray received;

    // On the reader thread: false once a read fails; `failure` holds the system's code,
    // `added` the number of bytes the read put into `received`.
    bool readOnce(DWORD& failure, qsizetype& added);
};

bool SerialDevice::Port::readOnce(DWORD& failure, qsizetype& added) {
    added = 0;
    char first = 0;
    DWORD got = 0;
    DWORD errors = 0;
    COMSTAT status{};
    // The line's status is asked after every read, an empty one too: some drivers
    // answer reads of an unplugged adapter with nothing rather than an error, but none
    // tells the status of a line that is gone.
    if (!ReadFile(handle, &first, 1, &got, nullptr) || !ClearCommError(handle, &errors, &status)) {
        failure = GetLastError();
        return false;
    }
    if (got == 0) {
        return true;  // the timeout: nothing came
    }
    QByteArray bytes(1, first);
    if (status.cbInQue > 0) {
        bytes.resize(1 + qsizetype(status.cbInQue));
        DWORD more = 0;
        if (!ReadFile(handle, bytes.data() + 1, status.cbInQue, &more, nullptr)) {
            failure = GetLastError();
            return false;
        }
        bytes.resize(1 + qsizetype(more));
    }
    const QMutexLocker lock(&mutex);
    // While the GUI thread does not take them (a pass runs), what the port sends beyond
    // the bound is dropped, as the system does with a full buffer.
    bytes.truncate(qMax<qsizetype>(0, qMin(bytes.size(), kMaxWaiting - received.size())));
    received += bytes;
    added = bytes.size();
    return true;
}

SerialDevice::SerialDevice(QObject* parent) : QObject(parent), port_(std::make_unique<Port>()) {}

SerialDevice::~SerialDevice() {
    close();
}

bool SerialDevice::open(const PortSettings& settings) {
    close();
    const HANDLE handle = CreateFileW(devicePath(settings.device).c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        port_->error = systemError(GetLastError());
        return false;
    }
    if (!setLine(handle, settings)) {
        port_->error = systemError(GetLastError());
        CloseHandle(handle);
        return false;
    }
    port_->handle = handle;
    port_->error.clear();
    port_->stopping = false;
    const quint64 opening = ++port_->opening;
    port_->reader = std::thread([this, opening] {
        Port& port = *port_;
        DWORD failure = 0;
        qsizetype added = 0;
        while (!port.stopping) {
            if (!port.readOnce(failure, added)) {
                break;
            }
            if (added > 0) {
                QMetaObject::invokeMethod(
                    this,
                    [this, opening] {
                        if (port_->opening == opening && isOpen()) {
                            Q_EMIT readyRead();
                        }
                    },
                    Qt::QueuedConnection);
            }
        }
        if (port.stopping) {
            return;
        }
        // Any failed read of an open port means it can no longer read: an unplugged
        // adapter fails with ERROR_ACCESS_DENIED, ERROR_BAD_COMMAND,
        // ERROR_DEVICE_REMOVED or ERROR_OPERATION_ABORTED, depending on its driver.
        QMetaObject::invokeMethod(
            this,
            [this, opening, failure] {
                if (port_->opening != opening || port_->handle == INVALID_HANDLE_VALUE) {
                    return;
                }
                close();
                port_->error = systemError(failure);
                Q_EMIT gone();
            },
            Qt::QueuedConnection);
    });
    return true;
}

void SerialDevice::close() {
    if (port_->handle == INVALID_HANDLE_VALUE) {
        return;
    }
    // The thread sees the flag within one read timeout.
    port_->stopping = true;
    if (port_->reader.joinable()) {
        port_->reader.join();
    }
    CloseHandle(port_->handle);
    port_->handle = INVALID_HANDLE_VALUE;
    const QMutexLocker lock(&port_->mutex);
    port_->received.clear();
}

bool SerialDevice::isOpen() const {
    return port_->handle != INVALID_HANDLE_VALUE;
}

QString SerialDevice::errorString() const {
    return port_->error;
}

// The reader thread hands over every byte as it comes; nothing waits in the system.
void SerialDevice::fetchWaiting() {}

bool SerialDevice::permissionRefused() const {
    return false;
}

qint64 SerialDevice::bytesAvailable() const {
    const QMutexLocker lock(&port_->mutex);
    return port_->received.size();
}

QByteArray SerialDevice::readAll() {
    const QMutexLocker lock(&port_->mutex);
    return std::exchange(port_->received, QByteArray());
}

// A port name (COM3, \\.\COM10) is no file: the system lists the ports present
// (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, which QSerialPortInfo reads). A path still
// names a file.
bool SerialDevice::present(const QString& device) {
    const QString devicePrefix = QStringLiteral("\\\\.\\");
    const QString name = device.startsWith(devicePrefix) ? device.mid(devicePrefix.size()) : device;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        return QFileInfo::exists(name);
    }
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    return std::any_of(ports.begin(), ports.end(), [&](const QSerialPortInfo& port) {
        return port.portName().compare(name, Qt::CaseInsensitive) == 0;
    });
}

QStringList SerialDevice::offered(const QString&) {
    QStringList ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        ports << port.portName();
    }
    std::sort(ports.begin(), ports.end(), DeviceNames::naturalLess);
    return ports;
}
