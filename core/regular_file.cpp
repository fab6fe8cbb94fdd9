/*
 * Opens a path for reading only after stat shows a regular file. The open itself does not block,
 * and fstat checks the opened descriptor again, so a file swapped for a device or pipe between the
 * two looks is still refused; the descriptor then passes to the QFile.
 */
#include "core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace RegularFile {

Opened openOnDisk(const QString& path, QFile& file, QString& reason) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        return Opened::Missing;
    }
    if (!S_ISREG(status.st_mode)) {
        return Opened::NotRegular;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return Opened::Missing;  // gone since it was looked at
        }
        reason = qt_error_string(errno);
        return Opened::Unreadable;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Opened::NotRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Opened::Missing;
    }
    return Opened::Yes;
}

}  // namespace RegularFile
