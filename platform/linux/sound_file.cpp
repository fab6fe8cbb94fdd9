#include "platform/linux/sound_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <algorithm>
#include <memory>

#include <sndfile.h>

namespace {

constexpr int kMaxChannels = 32;  // what the sound server takes
constexpr int kMaxRate = 384000;  // likewise
constexpr sf_count_t kBlockFrames = 4096;

struct CloseSoundFile {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// A descriptor of `path` opened for reading when it is a regular file, else -1. The
// name is looked at first, so no device is opened and no pipe's writer woken; the
// open does not wait, and what it opened is looked at again.
int openRegular(const QString& path, bool* notRegularFile) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        return -1;
    }
    int fd = -1;
    if (S_ISREG(status.st_mode)) {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            return -1;
        }
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        if (notRegularFile) {
            *notRegularFile = true;
        }
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

std::optional<DecodedSound> decodeSoundFile(const QString& path, qsizetype maxBytes,
                                            bool* notRegularFile) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const int fd = openRegular(path, notRegularFile);
    if (fd < 0) {
        return std::nullopt;
    }
    SF_INFO info{};
    // The library closes the descriptor with the file, also when it cannot open it.
    const std::unique_ptr<SNDFILE, CloseSoundFile> file(sf_open_fd(fd, SFM_READ, &info, SF_TRUE));
    if (!file || info.channels < 1 || info.channels > kMaxChannels || info.samplerate < 1 ||
        info.samplerate > kMaxRate) {
        return std::nullopt;
    }
    DecodedSound sound;
    sound.channels = info.channels;
    sound.sampleRate = info.samplerate;
    const qsizetype frameBytes = qsizetype(sizeof(float)) * info.channels;
    const qsizetype maxFrames = maxBytes / frameBytes;
    // The header's frame count may be wrong (a cut file, a stream): read until the
    // decoder has no more.
    qsizetype frames = 0;
    while (frames < maxFrames) {
        const sf_count_t wanted = std::min<sf_count_t>(kBlockFrames, maxFrames - frames);
        sound.samples.resize((frames + wanted) * frameBytes);
        auto* at = reinterpret_cast<float*>(sound.samples.data() + frames * frameBytes);
        const sf_count_t got = sf_readf_float(file.get(), at, wanted);
        if (got <= 0) {
            break;
        }
        frames += got;
    }
    sound.samples.resize(frames * frameBytes);
    if (frames == 0) {
        return std::nullopt;
    }
    return sound;
}
