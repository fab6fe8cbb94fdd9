// The one way the program reads its text files and the one way it writes them: what
// is not a regular file is refused unopened, and a write never leaves a cut file.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "core/atomic_file.h"
#include "core/text_file.h"
#include "test_helpers.h"

namespace {

ino_t inodeOf(const QString& path) {
    struct stat info {};
    return stat(path.toLocal8Bit().constData(), &info) == 0 ? info.st_ino : 0;
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

// A named pipe would hold the program in open() (no writer) and a device in read();
// a folder or a device is no text either. Each is refused at once, named, and told
// apart from a missing file; a regular file, also behind a link, reads.
TEST(TextFile, ReadsRegularFilesOnlyAndRefusesTheRestAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("remote.pci"));
    ASSERT_TRUE(TestFiles::writeBytes(plain, "Name: TV\r\n"));
    const QString link = dir.filePath(QStringLiteral("link.pci"));
    ASSERT_TRUE(QFile::link(plain, link));
    const QString pipe = dir.filePath(QStringLiteral("pipe.pci"));
    const TestFiles::NamedPipe named(pipe);
    ASSERT_TRUE(named.made());
    const QString folder = dir.filePath(QStringLiteral("folder.pci"));
    ASSERT_TRUE(QDir().mkdir(folder));

    enum class Kind { Reads, NotRegular, Missing };
    const struct {
        QString path;
        Kind kind;
    } cases[] = {
        {plain, Kind::Reads},
        {link, Kind::Reads},
        {pipe, Kind::NotRegular},
        {folder, Kind::NotRegular},
        {QStringLiteral("/dev/zero"), Kind::NotRegular},
        {QStringLiteral("/dev/null"), Kind::NotRegular},
        {dir.filePath(QStringLiteral("gone.pci")), Kind::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QElapsedTimer clock;
        clock.start();
        const TextFile::ReadResult read = TextFile::read(c.path);
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(read.lines.has_value(), c.kind == Kind::Reads);
        EXPECT_EQ(read.notRegularFile, c.kind == Kind::NotRegular);
        EXPECT_FALSE(read.tooLarge);
        if (c.kind == Kind::Reads) {
            EXPECT_EQ(read.lines.value_or(QStringList()), QStringList{"Name: TV"});
            continue;
        }
        EXPECT_TRUE(read.error.contains(c.path)) << read.error.toStdString();
        EXPECT_EQ(read.error.startsWith(QLatin1String("File not found")), c.kind == Kind::Missing)
            << read.error.toStdString();
    }
}

// In a writable folder the new file replaces the old one whole (a new inode). Where
// no temporary file can be made beside the file (a folder the user may not write
// to), the file is not rewritten in place, where a kill or a full disk would leave it
// cut: the save is refused with the system's reason and the folder, and the file
// stays as it was. Root is bound by permissions only while it acts as "nobody".
TEST(TextFile, WritesThroughATemporaryFileOrNotAtAll) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString open = dir.filePath(QStringLiteral("open"));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    for (const QString& folder : {open, locked}) {
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(TestFiles::writeBytes(folder + QStringLiteral("/remote.pci"), "Name: old\r\n"));
        ASSERT_EQ(chmod((folder + QStringLiteral("/remote.pci")).toLocal8Bit().constData(), 0666),
                  0);
    }
    ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0777), 0);
    ASSERT_EQ(chmod(open.toLocal8Bit().constData(), 0777), 0);
    ASSERT_EQ(chmod(locked.toLocal8Bit().constData(), 0555), 0);

    const struct {
        QString folder;
        const char* name;
        bool written;
        QByteArray after;  // empty: no file
    } cases[] = {
        {open, "remote.pci", true, "Name: new\r\n"},
        {open, "fresh.pci", true, "Name: new\r\n"},
        {locked, "remote.pci", false, "Name: old\r\n"},
        {locked, "fresh.pci", false, QByteArray()},
    };
    for (const auto& c : cases) {
        const QString path = c.folder + QLatin1Char('/') + QLatin1String(c.name);
        SCOPED_TRACE(path.toStdString());
        const ino_t before = inodeOf(path);
        const QStringList entriesBefore = entriesOf(c.folder);
        const bool root = geteuid() == 0;
        ASSERT_TRUE(!root || seteuid(65534) == 0);
        const QString error = TextFile::write(path, {"Name: new"});
        ASSERT_TRUE(!root || seteuid(0) == 0);

        EXPECT_EQ(error.isEmpty(), c.written) << error.toStdString();
        EXPECT_EQ(TestFiles::readBytes(path), c.after);
        if (c.written) {
            EXPECT_NE(inodeOf(path), before);
            continue;
        }
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EACCES))))
            << error.toStdString();
        EXPECT_EQ(inodeOf(path), before);
        EXPECT_EQ(entriesOf(c.folder), entriesBefore) << "something was left in the folder";
    }
    chmod(locked.toLocal8Bit().constData(), 0755);
}

// A save killed before its rename leaves its temporary file: the next save of the
// same file removes those old enough to be no save under way, and nothing else, not
// even a user's file whose name looks alike.
TEST(TextFile, ASaveRemovesTheTemporariesThatKilledSavesLeft) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("remote.pci"));
    const struct {
        const char* name;
        bool old;
        bool removed;
    } files[] = {
        {"remote.pci.quenda-Ab3dE9.tmp", true, true},
        {"remote.pci.quenda-Zz0000.tmp", false, false},  // perhaps a save under way
        {"remote.pci.quenda-Ab3dE.tmp", true, false},
        {"remote.pci.quenda-Ab3d-9.tmp", true, false},
        {"remote.pci.backup", true, false},
        {"remote.pci.Ab3dE9", true, false},
        {"other.pci.quenda-Ab3dE9.tmp", true, false},
    };
    for (const auto& file : files) {
        const QString name = dir.filePath(QLatin1String(file.name));
        ASSERT_TRUE(TestFiles::writeBytes(name, "Name: half\r\n"));
        if (file.old) {
            QFile handle(name);
            ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
            ASSERT_TRUE(handle.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                           QFileDevice::FileModificationTime));
        }
    }
    ASSERT_EQ(TextFile::write(path, {"Name: new"}), QString());
    for (const auto& file : files) {
        EXPECT_EQ(QFile::exists(dir.filePath(QLatin1String(file.name))), !file.removed)
            << file.name;
    }
    EXPECT_TRUE(AtomicFile::isTemporaryOf(
        QFileInfo(AtomicFile::temporaryName(path, QStringLiteral("x1Y2z3"))).fileName(),
        QStringLiteral("remote.pci")));
}

// On a full file system the temporary file cannot be written whole: it goes, the
// old file stays as it was, and the message gives the system's own words, also when
// the disk fills up in the middle of a write (a short write, then the error). Needs
// a small file system of its own, which only a user allowed to mount can make.
TEST(TextFile, AFullDiskLeavesTheOldFileAndSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (mount("tmpfs", dir.path().toLocal8Bit().constData(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "no small file system of our own: " << std::strerror(errno);
    }
    struct Unmount {
        QByteArray at;
        ~Unmount() { umount2(at.constData(), MNT_DETACH); }
    } const unmount{dir.path().toLocal8Bit()};
    const QString path = dir.filePath(QStringLiteral("remote.pci"));
    const QString filler = dir.filePath(QStringLiteral("filler"));
    const QByteArray old = "Name: old\r\n";
    const QString line = QStringLiteral("Command combination: 1.Play 2.Next 3.Louder");
    ASSERT_TRUE(TestFiles::writeBytes(path, old));

    const struct {
        const char* name;
        bool fullBefore;
        int lines;
    } cases[] = {
        {"full before the write", true, 2000},   // 90 kB
        {"full during the write", false, 8000},  // 360 kB, more than the whole disk
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fullBefore) {
            QFile fill(filler);
            ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            while (fill.write(block) == block.size()) {
            }
        }
        const QString error = TextFile::write(path, QStringList(c.lines, line));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << error.toStdString();
        EXPECT_EQ(TestFiles::readBytes(path), old);
        QFile::remove(filler);
        EXPECT_EQ(entriesOf(dir.path()), QStringList{"remote.pci"});
    }

    // With room again the same write goes through.
    const QStringList lines(2000, line);
    EXPECT_EQ(TextFile::write(path, lines), QString());
    EXPECT_EQ(TestFiles::readBytes(path).size(), lines.size() * (line.size() + 2));
}
