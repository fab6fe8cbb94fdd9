// Any bytes as a file on disk read through the program's reader: it reads what the
// text decoder reads from the same bytes, refuses exactly the files over the size
// limit, and what it writes reads back as the same lines.
#include <QFile>
#include <QTemporaryDir>

#include "core/text_file.h"
#include "fuzz_input.h"

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    if (size < 2 || !folder.isValid()) {
        return 0;
    }
    // A first byte of 1 in its low three bits pads the file with the second byte to a
    // size near the limit, from 8 bytes below to 7 beyond (a slow case, so a rare one).
    QByteArray bytes = FuzzInput::bytes(data + 2, size - 2);
    if ((data[0] & 7) == 1) {
        const qint64 wanted = TextFile::kMaxBytes - 8 + (data[0] >> 3) % 16;
        bytes += QByteArray(qMax<qint64>(0, wanted - bytes.size()), char(data[1]));
    }
    const QString path = folder.filePath(QStringLiteral("file.txt"));
    FuzzInput::require(writeFile(path, bytes), "the input is on disk");

    const TextFile::ReadResult read = TextFile::read(path);
    FuzzInput::require(!read.notRegularFile, "a regular file");
    if (bytes.size() > TextFile::kMaxBytes) {
        FuzzInput::require(read.tooLarge && !read.lines && read.error.contains(path),
                           "a file over the limit is refused by name");
        return 0;
    }
    FuzzInput::require(!read.tooLarge && read.lines.has_value() && read.error.isEmpty(),
                       "a file within the limit is read");
    const TextCodec::Decoded decoded = TextCodec::decode(bytes);
    FuzzInput::require(*read.lines == decoded.lines && read.encoding == decoded.encoding,
                       "the file reads as its bytes decode");

    // Written with CR LF and maybe in UTF-8, a file near the limit may grow past it.
    if (bytes.size() > TextFile::kMaxBytes / 4) {
        return 0;
    }
    const QString copy = folder.filePath(QStringLiteral("copy.txt"));
    FuzzInput::require(TextFile::write(copy, *read.lines, read.encoding).isEmpty(),
                       "the lines are written");
    const TextFile::ReadResult again = TextFile::read(copy);
    FuzzInput::require(again.lines == read.lines, "written lines read back");
    return 0;
}
