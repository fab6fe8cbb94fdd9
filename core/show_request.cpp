/*
 * Passes a show request between copies through a file named show in a folder of the program's own.
 * send writes the sender's process id into it, and in the listening copy the watcher calls take on
 * each change of the folder, which removes the file and emits requested.
 */
#include "core/show_request.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

namespace {

const QString kFolderName = QStringLiteral("quenda-requests");

}  // namespace

ShowRequest::ShowRequest(QObject* parent) : QObject(parent) {
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &ShowRequest::take);
}

QString ShowRequest::folder() {
#ifdef Q_OS_WIN
    const QString base = QDir::tempPath();
#else
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Falls back when the variable is unset, relative or names a folder that does not exist, so no
    // request folder is made under a made-up path.
    if (base.isEmpty() || !QDir::isAbsolutePath(base) || !QDir(base).exists()) {
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
#endif
    return QDir(base).filePath(kFolderName);
}

QString ShowRequest::requestPath() {
    return QDir(folder()).filePath(QStringLiteral("show"));
}

bool ShowRequest::send() {
    if (!QDir().mkpath(folder())) {
        return false;
    }
    QFile request(requestPath());
    return request.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           request.write(QByteArray::number(QCoreApplication::applicationPid())) > 0;
}

void ShowRequest::dropStale() {
    QFile::remove(requestPath());
}

bool ShowRequest::listen() {
    if (!QDir().mkpath(folder()) || !watcher_.addPath(folder())) {
        return false;
    }
    // Queued with zero delay, so a request left before watching began is taken once the event loop
    // runs, after the caller has connected requested.
    QTimer::singleShot(0, this, &ShowRequest::take);
    return true;
}

// The folder changes for the request's creation, its writing and its removal: only a
// request still there counts, and taking it removes it.
void ShowRequest::take() {
    // The signal needs the removal to succeed: two changes seen for one request emit only once,
    // because the second finds no file.
    if (QFile::exists(requestPath()) && QFile::remove(requestPath())) {
        Q_EMIT requested();
    }
}
