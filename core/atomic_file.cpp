#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

namespace {

// A new file named by AtomicFile::temporaryName() beside `target`, made by this call
// only; -1 with errno set when none can be made. It has the usual permissions (0666
// less the umask).
int createTemporary(const QString& target, QByteArray* temporary) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString letters;
        for (int i = 0; i < 6; ++i) {
            letters += QLatin1Char(
                kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
        }
        const QByteArray candidate = QFile::encodeName(AtomicFile::temporaryName(target, letters));
        const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            *temporary = candidate;
            return fd;
        }
    }
    return -1;  // errno stays EEXIST
}

// False with errno set when not every byte reached the file; a short write is tried
// again, so the error is the one the system gave for the byte that did not fit.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

// Puts the rename itself on the disk, so it outlasts a power loss; a folder that
// cannot be synchronised changes nothing.
void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

namespace AtomicFile {

Result replace(const QString& path, const QByteArray& bytes) {
    const QString target = AtomicFile::finalName(path);
    Result result;
    result.folder = QFileInfo(target).absolutePath();
    const QByteArray name = QFile::encodeName(target);
    QByteArray temporary;
    const int fd = createTemporary(target, &temporary);
    if (fd < 0) {
        result.error = errno;
        result.noTemporary = true;
        return result;
    }
    // The new file keeps the permission bits of the one it replaces.
    struct stat old {};
    const bool kept = ::stat(name.constData(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0;
    const bool written = kept && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), name.constData()) != 0) {
        const int error = !written ? writeError : errno;
        result.error = error != 0 ? error : EIO;
        ::unlink(temporary.constData());
        return result;
    }
    syncFolder(QFile::encodeName(result.folder));
    removeStaleTemporaries(target);
    return result;
}

}  // namespace AtomicFile
