/*
 * Connects a new stream socket to lircd's UNIX socket and makes it non-blocking. It returns the
 * descriptor, or -1 with errno from the call that failed. A path too long for the address sets
 * `refusal` instead.
 */
#include "reception/lircd_source.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <cstring>

int LircdSource::openDevice(const QString& path, QString& refusal) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating zero, which the zeroed address supplies.
    if (name.size() >= qsizetype(sizeof address.sun_path)) {
        refusal = QStringLiteral("the socket's path is longer than %1 bytes")
                      .arg(sizeof address.sun_path - 1);
        return -1;
    }
    std::memcpy(address.sun_path, name.constData(), name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // A local connection is made or refused at once.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        // errno is kept across close(), which may change it, for the caller to read.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}
