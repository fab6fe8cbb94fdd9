// Any bytes as a sound file given to the player: the decoder either refuses it or
// gives whole frames of a layout the sound server plays, never more than asked, and
// a smaller limit gives the beginning of the same sound.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fuzz_input.h"
#include "platform/linux/sound_file.h"

namespace {

// The seed sound files, one of each format. The fuzzer cannot see inside the sound
// library, so it cannot find its way into a format by itself: an input may also be a
// seed with some of its bytes changed.
const QList<QByteArray>& seeds() {
    static const QList<QByteArray> files = [] {
        QList<QByteArray> read;
        const QDir folder(QStringLiteral(QUENDA_SOUND_SEEDS));
        const QStringList sounds = {"*.wav", "*.aiff", "*.au",  "*.flac",
                                    "*.mp3", "*.ogg",  "*.opus"};
        for (const QString& name : folder.entryList(sounds, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly)) {
                read << file.readAll();
            }
        }
        return read;
    }();
    return files;
}

// The bytes are the file, unless they begin with "SEED": then the next byte chooses a
// seed, each three bytes after it put their third byte at the place the first two
// name, and one byte left over cuts the file to that many 256ths of its length.
QByteArray soundFile(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzInput::bytes(data, size);
    if (!bytes.startsWith("SEED") || size < 5 || seeds().isEmpty()) {
        return bytes;
    }
    QByteArray file = seeds()[data[4] % seeds().size()];
    std::size_t at = 5;
    for (; at + 3 <= size; at += 3) {
        file[((data[at] << 8) | data[at + 1]) % file.size()] = char(data[at + 2]);
    }
    if (size - at == 1) {
        file.truncate(file.size() * data[at] / 256);
    }
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    if (!folder.isValid()) {
        return 0;
    }
    const QString path = folder.filePath(QStringLiteral("sound"));
    {
        const QByteArray bytes = soundFile(data, size);
        QFile file(path);
        FuzzInput::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                               file.write(bytes) == bytes.size(),
                           "the input is on disk");
    }
    constexpr qsizetype kLimit = 256 * 1024;
    bool notRegular = false;
    const std::optional<DecodedSound> sound = decodeSoundFile(path, kLimit, &notRegular);
    FuzzInput::require(!notRegular, "a regular file");
    if (!sound) {
        return 0;
    }
    FuzzInput::require(sound->channels >= 1 && sound->channels <= 32 && sound->sampleRate >= 1 &&
                           sound->sampleRate <= 384000,
                       "a layout the sound server plays");
    const qsizetype frameBytes = qsizetype(sizeof(float)) * sound->channels;
    FuzzInput::require(!sound->samples.isEmpty() && sound->samples.size() % frameBytes == 0 &&
                           sound->samples.size() <= kLimit,
                       "whole frames within the limit");

    const qsizetype smaller = sound->samples.size() / 2;
    const std::optional<DecodedSound> start = decodeSoundFile(path, smaller);
    if (smaller >= frameBytes) {
        FuzzInput::require(start && start->channels == sound->channels &&
                               sound->samples.startsWith(start->samples) &&
                               start->samples.size() > smaller - frameBytes,
                           "a smaller limit gives the beginning");
    }
    return 0;
}
