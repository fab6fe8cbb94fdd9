#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <thread>

#include "support/print_qt.h"

namespace TestFiles {

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    return file.readAll();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The lines with CR LF endings, as the program writes them (ASCII text only).
inline QByteArray crlf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toLatin1() + "\r\n";
    }
    return bytes;
}

// The device the program opens for "COM n": the system's own name of the n-th port.
inline QString systemPortName(int n) {
#ifdef _WIN32
    return QStringLiteral("COM%1").arg(n);
#else
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

#ifndef _WIN32
// A named pipe no one writes to. Code that should refuse it unopened would wait in
// open() or read() for ever: after `limit` this opens and closes the writer's end
// again and again, so such code gets an empty file and the test fails instead of
// hanging.
class NamedPipe {
  public:
    explicit NamedPipe(const QString& path,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(3000))
        : path_(QFile::encodeName(path)),
          made_(mkfifo(path_.constData(), 0600) == 0),
          freer_([this, limit] { free(limit); }) {}
    ~NamedPipe() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        freer_.join();
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool made() const { return made_; }

  private:
    void free(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, limit, [this] { return done_; })) {
            return;
        }
        while (!wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; })) {
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    QByteArray path_;
    bool made_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread freer_;
};
#endif

}  // namespace TestFiles
