#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>

// Replaces a file whole: the bytes go to a new file beside it, are flushed to the
// disk, and only then take the old file's name. Whatever happens meanwhile (a kill,
// a full disk, a lost power), the name holds either the whole old file or the whole
// new one. The existing file is never opened for writing, so where no file can be
// made beside it the write fails and the old file stays.
namespace AtomicFile {

struct Result {
    int error = 0;             // the system's error number; 0 when the file was replaced
    bool noTemporary = false;  // the new file could not even be made beside the old one
    QString folder;            // where it was to be made
    bool ok() const { return error == 0; }
};

// A link is followed: its target is replaced and the link stays. The new file keeps
// the old one's permission bits; a new name gets the usual ones (0666 less umask).
Result replace(const QString& path, const QByteArray& bytes);

// The new file a replacement of `target` writes first: "<target>.quenda-<letters>.tmp",
// `letters` six letters or digits chosen at random.
QString temporaryName(const QString& target, const QString& letters);
// Whether `fileName`, a name without a folder, is such a file of a replacement of a
// file named `targetName`.
bool isTemporaryOf(const QString& fileName, const QString& targetName);
// A replacement ended by a kill or a power loss before its rename leaves its new file
// behind. Removes those beside `target` that are at least `minimumAgeSeconds` old
// (younger ones may be another copy's save under way) and, where files have owners,
// this user's. Each replacement runs it once it has replaced its file.
void removeStaleTemporaries(const QString& target, int minimumAgeSeconds = 600);

// The file a write to `path` lands in: the target of a link, else the path itself.
inline QString finalName(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) {
        return info.absoluteFilePath();
    }
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

}  // namespace AtomicFile
