#include <windows.h>
// windows.h first: the others need its types.
#include <fcntl.h>
#include <io.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "core/regular_file.h"

namespace RegularFile {

namespace {

// The names Windows gives its devices in every folder (NUL, COM3, lpt1.txt...): they
// are never opened, a serial port would change its modem lines.
bool deviceName(const QString& path) {
    static const QStringList kDevices = {QStringLiteral("CON"),    QStringLiteral("PRN"),
                                         QStringLiteral("AUX"),    QStringLiteral("NUL"),
                                         QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    const QString base = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0).trimmed();
    const bool numbered = base.size() == 4 && base.at(3) >= QLatin1Char('1') &&
                          base.at(3) <= QLatin1Char('9') &&
                          (base.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) ||
                           base.startsWith(QLatin1String("LPT"), Qt::CaseInsensitive));
    return numbered || kDevices.contains(base, Qt::CaseInsensitive);
}

}  // namespace

// Windows: a device (a serial port, NUL) is no file the folder lists, and the open
// does not wait; what was opened must be a file on a disk.
Opened openOnDisk(const QString& path, QFile& file, QString& reason) {
    if (deviceName(path)) {
        return Opened::NotRegular;
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        return Opened::Missing;
    }
    if (!info.isFile()) {
        return Opened::NotRegular;
    }
    const QString name = QDir::toNativeSeparators(info.absoluteFilePath());
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(name.utf16()), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return Opened::Missing;  // gone since it was looked at
        }
        reason = qt_error_string(int(error));
        return Opened::Unreadable;
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return Opened::NotRegular;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return Opened::Missing;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return Opened::Missing;
    }
    return Opened::Yes;
}

}  // namespace RegularFile
