/*
 * Builds, recognises and removes the temporary files written beside a target file. Each temporary
 * name is the target's full name, then the infix, six ASCII letters or digits, and the suffix.
 * removeStaleTemporaries lists the target's folder and deletes only the names isTemporaryOf
 * accepts for that target. Each of those must also be a regular file rather than a link, be owned
 * by the running user, and be unchanged for the given number of seconds.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>

#include "core/atomic_file.h"

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

const QString kInfix = QStringLiteral(".quenda-");
const QString kSuffix = QStringLiteral(".tmp");
constexpr int kLetters = 6;

bool isLetterOrDigit(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool ownedByThisUser(const QFileInfo& file) {
#ifdef Q_OS_WIN
    Q_UNUSED(file);
    return true;  // the folder is the user's; Windows gives no owner id here
#else
    return file.ownerId() == ::getuid();
#endif
}

}  // namespace

namespace AtomicFile {

QString temporaryName(const QString& target, const QString& letters) {
    return target + kInfix + letters + kSuffix;
}

bool isTemporaryOf(const QString& fileName, const QString& targetName) {
    // Example: for target "a.pci" the prefix is 13 characters, so only 23-character names pass,
    // such as "a.pci.quenda-Ab3x9Z.tmp".
    const QString prefix = targetName + kInfix;
    if (fileName.size() != prefix.size() + kLetters + kSuffix.size() ||
        !fileName.startsWith(prefix) || !fileName.endsWith(kSuffix)) {
        return false;
    }
    const QString letters = fileName.mid(prefix.size(), kLetters);
    return std::all_of(letters.begin(), letters.end(), isLetterOrDigit);
}

void removeStaleTemporaries(const QString& target, int minimumAgeSeconds) {
    const QFileInfo targetInfo(target);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minimumAgeSeconds);
    const QDir folder = targetInfo.absoluteDir();
    // Listed whole: a name pattern would read a target's own * or [ as wildcards.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QFileInfo file(folder.filePath(name));
        // The link test comes before isFile because QFileInfo::isFile follows a link to the file
        // it points at.
        if (isTemporaryOf(name, targetInfo.fileName()) && !file.isSymLink() && file.isFile() &&
            ownedByThisUser(file) && file.lastModified().toUTC() <= before) {
            QFile::remove(file.filePath());
        }
    }
}

}  // namespace AtomicFile
