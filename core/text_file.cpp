#include "core/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <cstring>

#include "core/atomic_file.h"
#include "core/regular_file.h"
#include "core/text_codec.h"

namespace TextFile {

namespace {

using RegularFile::Opened;

// Opens a file on disk for reading only when it is a regular file. The name is
// looked at before it is opened, so a device is never opened (a serial port would
// change its modem lines) nor a named pipe's writer woken; the open itself does not
// wait (a pipe put in the file's place meanwhile) and what it opened is looked at
// again. Built-in resources are read as they are.
Opened openRegular(const QString& path, QFile& file, QString& reason) {
    if (path.startsWith(QLatin1Char(':'))) {
        file.setFileName(path);
        return file.open(QIODevice::ReadOnly) ? Opened::Yes : Opened::Missing;
    }
    return RegularFile::openOnDisk(path, file, reason);
}

// `size` is the length the file system tells; empty when it tells none (a pipe) or
// the file grew while it was read.
ReadResult refused(const QString& path, std::optional<qint64> size, const Messages& messages) {
    const QLocale english(QLocale::English);
    const QString limit = english.toString(kMaxBytes);
    const QString message =
        size ? messages.text(Messages::Id::FileTooLarge)
                   .arg(path, english.toString(*size),
                        english.toString(double(*size) / double(kMaxBytes), 'f', 1), limit)
             : messages.text(Messages::Id::FileGrewTooLarge).arg(path, limit);
    return {std::nullopt, message, TextCodec::Encoding::Windows1251, true};
}

}  // namespace

ReadResult read(const QString& path, const Messages& messages) {
    QFile file;
    QString reason;
    switch (openRegular(path, file, reason)) {
        case Opened::Yes:
            break;
        case Opened::Missing: {
            ReadResult result{std::nullopt, QStringLiteral("File not found: %1").arg(path)};
            result.missing = true;
            return result;
        }
        case Opened::Unreadable:
            return {std::nullopt, messages.text(Messages::Id::FileNotRead).arg(path, reason)};
        case Opened::NotRegular: {
            ReadResult result{std::nullopt, messages.text(Messages::Id::NotRegularFile).arg(path)};
            result.notRegularFile = true;
            return result;
        }
    }
    if (file.size() > kMaxBytes) {
        return refused(path, file.size(), messages);
    }
    // Read up to one byte beyond the limit: a file without a size of its own, or one
    // that grew since, is refused as well, and never held whole.
    QByteArray bytes;
    while (bytes.size() <= kMaxBytes) {
        const QByteArray chunk = file.read(kMaxBytes + 1 - bytes.size());
        if (chunk.isEmpty()) {
            break;
        }
        bytes += chunk;
    }
    if (file.error() != QFileDevice::NoError) {
        return {std::nullopt,
                messages.text(Messages::Id::FileNotRead).arg(path, file.errorString())};
    }
    if (bytes.size() > kMaxBytes) {
        return refused(path, std::nullopt, messages);
    }
    TextCodec::Decoded decoded = TextCodec::decode(bytes);
    return {std::move(decoded.lines), QString(), decoded.encoding};
}

QString write(const QString& path, const QStringList& lines, TextCodec::Encoding original,
              const Messages& messages) {
    const AtomicFile::Result result =
        AtomicFile::replace(path, TextCodec::encodeLines(lines, original));
    if (result.ok()) {
        return QString();
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(result.error));
    // Never the existing file itself: a kill or a full disk in the middle of an
    // in-place rewrite would leave the only copy cut.
    if (result.noTemporary && QFileInfo::exists(path)) {
        return messages.text(Messages::Id::NoTemporaryFile).arg(path, result.folder, reason);
    }
    return messages.text(Messages::Id::FileNotWritten).arg(path, reason);
}

}  // namespace TextFile
