// Any bytes as a sound file given to the player: the decoder either refuses it or
// gives whole frames of a layout the sound server plays, never more than asked, and
// a smaller limit gives the beginning of the same sound.
#include <QFile>
#include <QTemporaryDir>

#include "fuzz_input.h"
#include "platform/linux/sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    if (!folder.isValid()) {
        return 0;
    }
    const QString path = folder.filePath(QStringLiteral("sound"));
    {
        QFile file(path);
        FuzzInput::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                               file.write(FuzzInput::bytes(data, size)) == qint64(size),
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
