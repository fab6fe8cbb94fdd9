/*
 * Plays sounds through PlaySoundW without waiting. play checks the file with refusal and hands its
 * absolute path to PlaySoundW. On a refusal or failure it reports the reason once per path through
 * say_ and plays the built-in WAV. That WAV is read from the resources on first need and kept, so
 * the memory PlaySoundW reads stays valid. stop and the destructor pass null to end the current
 * sound.
 */
#include "platform/windows/win_sound.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <string>

#include <windows.h>

#include <mmsystem.h>

namespace {

void sayOnStandardError(const QString& text) {
    std::fprintf(stderr, "quenda: %s\n", text.toLocal8Bit().constData());
}

}  // namespace

// An empty Say falls back to printing on standard error, so say_ is never empty.
WinSoundPlayer::WinSoundPlayer(Say say) : say_(say ? std::move(say) : Say(sayOnStandardError)) {}

WinSoundPlayer::~WinSoundPlayer() {
    stop();
}

void WinSoundPlayer::stop() {
    // A null sound name ends what this process is playing, from a file or from memory.
    PlaySoundW(nullptr, nullptr, 0);
}

// Only a regular file is opened (a device name such as COM3 would open the port),
// and only one that begins as a WAV file does: "RIFF", its length, "WAVE".
QString WinSoundPlayer::refusal(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return QStringLiteral("there is no file %1").arg(path);
    }
    if (!info.isFile()) {
        return QStringLiteral("%1 is no regular file").arg(path);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
    }
    const QByteArray head = file.read(12);
    // Fewer than 12 bytes cannot hold this header; bytes 4 to 7, the length, are not checked.
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") {
        return QStringLiteral("%1 is no WAV sound").arg(path);
    }
    return QString();
}

bool WinSoundPlayer::play(const QString& path) {
    if (path.isEmpty()) {
        stop();
        return false;
    }
    QString reason = refusal(path);
    if (reason.isEmpty()) {
        // Made absolute, so the name does not depend on the current directory.
        const std::wstring name = QFileInfo(path).absoluteFilePath().toStdWString();
        if (PlaySoundW(name.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT)) {
            return true;
        }
        // PlaySoundW gives no reason on failure, so the message only says that it failed.
        reason = QStringLiteral("%1 cannot be played").arg(path);
    }
    sayOnce(path, reason);
    playBuiltIn();
    return false;
}

void WinSoundPlayer::playBuiltIn() {
    // A failed read leaves builtIn_ empty, and the read is tried again on the next call.
    if (builtIn_.isEmpty()) {
        QFile file(QStringLiteral(":/quenda/sounds/default.wav"));
        if (file.open(QIODevice::ReadOnly)) {
            builtIn_ = file.readAll();
        }
    }
    if (builtIn_.isEmpty()) {
        // With no built-in sound, the previous sound still ends, as any new sound would end it.
        stop();
        return;
    }
    // Played from memory, which stays ours until a later sound or the end.
    PlaySoundW(reinterpret_cast<LPCWSTR>(builtIn_.constData()), nullptr,
               SND_ASYNC | SND_MEMORY | SND_NODEFAULT);
}

void WinSoundPlayer::sayOnce(const QString& path, const QString& reason) {
    if (said_.contains(path)) {
        return;
    }
    // The path is recorded, so later failures of the same file are not said again for this
    // player's life.
    said_.insert(path);
    say_(reason + QStringLiteral("; the program's own sound plays instead"));
}
