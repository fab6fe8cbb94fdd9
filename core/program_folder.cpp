#include "core/program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/settings_file.h"

namespace {

QString withSlash(const QString& dir) {
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

}  // namespace

namespace ProgramFolder {

QString resolve(const QString& executableDir, const QString& perUserDir) {
    if (!executableDir.isEmpty() &&
        QFileInfo::exists(QDir(executableDir).filePath(QLatin1String(SettingsFile::kFileName)))) {
        return withSlash(executableDir);
    }
    return withSlash(perUserDir);
}

QString perUserDir() {
#ifdef Q_OS_WIN
    QString appData = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    if (appData.isEmpty()) {
        appData = QDir::homePath() + QLatin1String("/AppData/Roaming");
    }
    return QDir(appData).filePath(QStringLiteral("Quenda"));
#else
    // A relative value is to be ignored, as the autostart entry's place does: the
    // settings and the entry that starts the program then agree on the folder.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) {
        config = QDir::homePath() + QLatin1String("/.config");
    }
    return QDir(config).filePath(QStringLiteral("quenda"));
#endif
}

}  // namespace ProgramFolder
