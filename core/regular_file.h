#pragma once

#include <QFile>
#include <QString>

// Opening a file for reading only when it is a regular file on a disk, each system
// in its own way: a device or a named pipe is never opened, for a serial port would
// change its modem lines and a pipe's writer would be woken or waited for.
namespace RegularFile {

enum class Opened { Yes, Missing, NotRegular };

// Opens `path` into `file` (read only) when it is a regular file; the open itself
// does not wait, and what it opened is looked at again.
Opened openOnDisk(const QString& path, QFile& file);

}  // namespace RegularFile
