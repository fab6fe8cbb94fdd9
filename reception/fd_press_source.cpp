#include "reception/fd_press_source.h"

#include <errno.h>
#include <unistd.h>

#include <utility>

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(strerror(error));
}

// What a failed open means: the device is not there (yet), or nothing listens on
// the socket; it is looked for again. Any other reason waits for the settings.
bool meansMissing(int error) {
    return error == ENOENT || error == ENODEV || error == ENXIO || error == ECONNREFUSED;
}

}  // namespace

FdPressSource::FdPressSource(QObject* parent) : PressSource(parent) {
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &FdPressSource::retryOpen);
}

FdPressSource::~FdPressSource() {
    closeDescriptor();
}

bool FdPressSource::open(const QString& path) {
    close();
    path_ = path;
    const int error = openNow();
    if (error == 0) {
        Q_EMIT opened(path_);
        return true;
    }
    if (meansMissing(error)) {
        retry_.start();
        Q_EMIT awaited(path_);
    } else {
        Q_EMIT failed(path_, errorString(), QString());
    }
    return false;
}

int FdPressSource::openNow() {
    QString refusal;
    errno = 0;
    const int fd = openDevice(path_, refusal);
    if (fd < 0) {
        const int error = refusal.isEmpty() ? errno : -1;
        error_ = refusal.isEmpty() ? systemReason(error) : refusal;
        return error;
    }
    fd_ = fd;
    error_.clear();
    reset();
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &FdPressSource::readAvailable);
    return 0;
}

void FdPressSource::close() {
    retry_.stop();
    closeDescriptor();
    waiting_.clear();
}

void FdPressSource::closeDescriptor() {
    if (notifier_) {
        // It may be the notifier whose signal is being handled.
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void FdPressSource::readAvailable() {
    const qsizetype before = waiting_.size();
    char buffer[4096];
    // A device that never runs dry (a wrong path, a file of endless bytes) must not
    // hold the event loop: what is left is read when the notifier fires again.
    for (int reads = 0; fd_ >= 0 && reads < kReadsPerTurn; ++reads) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got > 0) {
            for (const DecodedPress& press : decode(QByteArrayView(buffer, got))) {
                if (waiting_.size() < kMaxWaiting) {
                    waiting_ << press;
                }
            }
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        // End of file: the other end is gone (lircd stopped, the pipe's writer closed).
        readFailed(got == 0 ? QStringLiteral("end of file") : systemReason(errno));
        break;
    }
    if (waiting_.size() > before) {
        Q_EMIT readyRead();
    }
}

void FdPressSource::readFailed(const QString& reason) {
    closeDescriptor();
    error_ = reason;
    retry_.start();
    Q_EMIT lost(path_);
}

void FdPressSource::retryOpen() {
    if (openNow() != 0) {
        return;
    }
    retry_.stop();
    Q_EMIT back(path_);
}

QList<DecodedPress> FdPressSource::takePresses() {
    return std::exchange(waiting_, {});
}
