#pragma once

#include <QFile>
#include <QString>

// Opening a file for reading only when it is a regular file on a disk, each system
// in its own way: a device or a named pipe is never opened, for a serial port would
// change its modem lines and a pipe's writer would be woken or waited for.
namespace RegularFile {

// Unreadable: a regular file that is there but does not open (no permission).
enum class Opened { Yes, Missing, NotRegular, Unreadable };

// Opens `path` into `file` (read only) when it is a regular file; the open itself
// does not wait, and what it opened is looked at again. `reason` takes the system's
// words when the file is Unreadable.
Opened openOnDisk(const QString& path, QFile& file, QString& reason);

}  // namespace RegularFile
