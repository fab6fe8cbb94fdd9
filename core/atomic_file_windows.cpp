#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

#include "core/atomic_file.h"

// The Windows way of the same replacement: a new file made beside the old one, its
// bytes flushed to the disk, then moved over the old name in one step.

namespace {

const wchar_t* native(const QString& path) {
    return reinterpret_cast<const wchar_t*>(path.utf16());
}

// The system's error as the error number the messages are told in.
int errorNumber(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        default:
            return EIO;
    }
}

// A new file named by AtomicFile::temporaryName() beside `name`, made by this call
// only; its name in `temporary`, INVALID_HANDLE_VALUE with the last error set when
// none can be made.
HANDLE createTemporary(const QString& name, QString* temporary) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString letters;
        for (int i = 0; i < 6; ++i) {
            letters += QLatin1Char(
                kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
        }
        const QString candidate = AtomicFile::temporaryName(name, letters);
        const HANDLE file = CreateFileW(native(candidate), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            *temporary = candidate;
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// False with the last error set when not every byte reached the disk.
bool writeAll(HANDLE file, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(file, at, chunk, &written, nullptr)) {
            return false;
        }
        at += written;
        left -= written;
    }
    return FlushFileBuffers(file) != 0;
}

}  // namespace

namespace AtomicFile {

Result replace(const QString& path, const QByteArray& bytes) {
    const QString target = QDir::toNativeSeparators(AtomicFile::finalName(path));
    Result result;
    result.folder = QFileInfo(AtomicFile::finalName(path)).absolutePath();
    QString temporary;
    const HANDLE file = createTemporary(target, &temporary);
    if (file == INVALID_HANDLE_VALUE) {
        result.error = errorNumber(GetLastError());
        result.noTemporary = true;
        return result;
    }
    const bool written = writeAll(file, bytes);
    const DWORD writeError = GetLastError();
    const bool closed = CloseHandle(file) != 0;
    if (!written || !closed ||
        !MoveFileExW(native(temporary), native(target),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        result.error = errorNumber(!written ? writeError : GetLastError());
        DeleteFileW(native(temporary));
        return result;
    }
    removeStaleTemporaries(AtomicFile::finalName(path));
    return result;
}

}  // namespace AtomicFile
