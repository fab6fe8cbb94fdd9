/*
 * Tests how command files load, write and save. A file is a "Name:" header line and an empty line,
 * followed by records of "Key: value" lines that each end with an empty line. CommandFile::load
 * fills a CommandTable whose node 0 is the header and whose slots from 1 up hold commands.
 * CommandFile::write turns the table back into lines, TextCodec::encodeLines turns those into
 * bytes, and saveToFile and loadFromFile wrap both for disk. The helpers below build records, drop
 * single key lines and take snapshots for comparison, and a looser reader checks that written
 * files keep their layout.
 */
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "core/command_file.h"
#include "core/text_codec.h"
#include "core/text_file.h"
#include "core/vocabulary.h"
#include "test_helpers.h"

namespace {

// One command record as the program writes it: fourteen lines and an empty one.
struct Record {
    // Fields appear in the order lines() writes them; an empty field still produces its key line
    // with nothing after "Key: ".
    QString name, code, typeAction, combination, file, windowHandle, runAction, keyAdd, keyAdd1,
        key, mousePosX, mousePosY, pause, fileSound;

    // The trailing QString() is the empty line that closes the record, so a record is always
    // fifteen list entries.
    QStringList lines() const {
        return {"Name: " + name,
                "Code: " + code,
                "Type Action: " + typeAction,
                "Command combination: " + combination,
                "File: " + file,
                "WindowHandle: " + windowHandle,
                "Run Action: " + runAction,
                "Key add: " + keyAdd,
                "Key add1: " + keyAdd1,
                "Key: " + key,
                "MousePos X: " + mousePosX,
                "MousePos Y: " + mousePosY,
                "Pause: " + pause,
                "FileSound: " + fileSound,
                QString()};
    }
};

// Gives each n its own values so a value that lands in the wrong slot shows up. For n = 3: name
// "Command 3", code " 1F 03" (leading blank, two zero-padded digits), file "/usr/bin/app3" and
// pause "300". The remaining fields stay empty.
Record numbered(int n) {
    Record r;
    r.name = QStringLiteral("Command %1").arg(n);
    r.code = QStringLiteral(" 1F %1").arg(n, 2, 10, QLatin1Char('0'));
    r.typeAction = QStringLiteral("Run command");
    r.file = QStringLiteral("/usr/bin/app%1").arg(n);
    r.runAction = QStringLiteral("Open");
    r.pause = QString::number(n * 100);
    return r;
}

// Takes the list by value, so the caller's record is untouched. Only the first line starting with
// keyStart is removed. If none matches, the test is marked failed and the list comes back whole.
QStringList withoutLine(QStringList lines, const QString& keyStart) {
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(keyStart)) {
            lines.removeAt(i);
            return lines;
        }
    }
    ADD_FAILURE() << "no line starts with " << keyStart.toStdString();
    return lines;
}

// The header line and its empty line come first, then every record's lines in order, with no extra
// separator beyond each record's own empty line.
QStringList fileOf(const QString& header, const QList<QStringList>& records) {
    QStringList lines{"Name: " + header, QString()};
    for (const QStringList& record : records) {
        lines << record;
    }
    return lines;
}

// Everything a load leaves behind: captions and all 31 slots.
struct Snapshot {
    QStringList captions;
    QList<Command> slots;
    // The defaulted comparison checks both lists element by element, so a difference in any
    // caption or in any field of any slot makes two snapshots unequal.
    bool operator==(const Snapshot&) const = default;
};

// Captions follow the table's node count, header included. Slots run over every index up to
// kSlots, including slot 0, so a stray value in an unused slot also breaks equality.
Snapshot snapshot(const CommandTable& table) {
    Snapshot s;
    for (int node = 0; node < table.nodeCount(); ++node) {
        s.captions << table.caption(node);
    }
    for (int i = 0; i < CommandTable::kSlots; ++i) {
        s.slots << table.slot(i);
    }
    return s;
}

// A table built the way the editor builds one, with Cyrillic names.
CommandTable cyrillicTable() {
    // Every text here has to fit Windows-1251, because the round-trip test expects that encoding.
    // Each addCommand returns the slot index that the following lines fill through a reference.
    CommandTable table;
    table.setHeader(QStringLiteral("Пульт от телевизора"));
    int slot = table.addCommand(QStringLiteral("Громче"));
    Command& up = table.slot(slot);
    up.name = QStringLiteral("Громче");
    up.code = QStringLiteral(" 0A 1B 2C");
    up.typeAction = QStringLiteral("Volume control");
    up.runAction = QStringLiteral("Up");
    up.fileSound = QStringLiteral("C:\\Звуки\\щелчок.wav");
    slot = table.addCommand(QStringLiteral("Пауза в фильме"));
    Command& pause = table.slot(slot);
    pause.name = QStringLiteral("Пауза в фильме");
    pause.code = QStringLiteral("3D 4E");
    pause.typeAction = QStringLiteral("Run command");
    pause.runAction = QStringLiteral("Pause:");
    pause.pause = QStringLiteral("15000");
    pause.windowHandle = QStringLiteral("Проигрыватель — Ёлка");
    slot = table.addCommand(QStringLiteral("Всё подряд"));
    Command& combo = table.slot(slot);
    combo.name = QStringLiteral("Всё подряд");
    combo.typeAction = QStringLiteral("Combination command");
    // The combination refers to the two earlier commands by their names.
    combo.commandCombination = QStringLiteral("1.Громче 2.Пауза в фильме");
    combo.mousePosX = QStringLiteral("100");
    combo.mousePosY = QStringLiteral("200");
    combo.keyAdd = QStringLiteral("Ctrl+");
    combo.keyAdd1 = QStringLiteral("Alt+");
    combo.key = QStringLiteral("Delete");
    return table;
}

}  // namespace

// Trace: a and c carry a code line and b does not. The code counter puts a's code in slot 1 and
// c's in slot 2, leaving slot 3 without a code. Every other key still sees three lines, so b's and
// c's files stay in slots 2 and 3.
TEST(CommandFileLoad, EachKeyHasItsOwnCounterSoAMissingCodeShiftsLaterCodes) {
    const Record a = numbered(1), b = numbered(2), c = numbered(3);
    CommandTable table;
    CommandFile::load(fileOf("Remote", {a.lines(), withoutLine(b.lines(), "Code:"), c.lines()}),
                      table);
    ASSERT_EQ(table.commandCount(), 3);
    EXPECT_EQ(table.slot(1).code, a.code);
    EXPECT_EQ(table.slot(2).code, c.code);  // the third record's code lands in slot 2
    EXPECT_EQ(table.slot(3).code, QString());
    // Every other field keeps its own count.
    EXPECT_EQ(table.slot(2).file, b.file);
    EXPECT_EQ(table.slot(3).file, c.file);
    EXPECT_EQ(table.slot(3).name, c.name);
}

// Trace: combination lines come from a and c only, so the combination counter reads 1 after a and
// 2 after c. Pause 100 goes to slot 1, then b's 2000 goes to slot 1 again, then c's 300 goes to
// slot 2. Slot 3 gets no pause.
TEST(CommandFileLoad, PauseGoesToTheSlotOfTheLastCombinationLine) {
    Record a = numbered(1), b = numbered(2), c = numbered(3);
    a.pause = QStringLiteral("100");
    b.pause = QStringLiteral("2000");
    c.pause = QStringLiteral("300");
    CommandTable table;
    CommandFile::load(
        fileOf("Remote", {a.lines(), withoutLine(b.lines(), "Command combination:"), c.lines()}),
        table);
    // The second record has no combination line: its pause replaces the first's.
    EXPECT_EQ(table.slot(1).pause, QStringLiteral("2000"));
    EXPECT_EQ(table.slot(2).pause, QStringLiteral("300"));
    EXPECT_EQ(table.slot(3).pause, QString());
}

// Kept lengths used here: pause 5, file 100, code 75, name 50, mouse X 5, key 25. The second
// record's code of 74 characters and pause of 5 characters sit within their limits and come
// through whole.
TEST(CommandFileLoad, ValuesAreCutToTheirKeptLengths) {
    Record r = numbered(1);
    r.pause = QStringLiteral("123456");
    r.file = QString(120, QLatin1Char('f'));
    r.code = QString(80, QLatin1Char('C'));
    r.name = QString(60, QLatin1Char('n'));
    r.mousePosX = QStringLiteral("1234567");
    r.key = QString(30, QLatin1Char('k'));
    Record whole = numbered(2);
    whole.code = QString(74, QLatin1Char('D'));  // 25 received bytes
    whole.pause = QStringLiteral("15000");
    CommandTable table;
    // A code cut no longer matches its button: the load names its command.
    EXPECT_EQ(CommandFile::load(fileOf("Remote", {r.lines(), whole.lines()}), table).codesCut,
              QStringList{QString(50, QLatin1Char('n'))});
    const Command& c = table.slot(1);
    EXPECT_EQ(c.pause, QStringLiteral("12345"));
    EXPECT_EQ(c.file, QString(100, QLatin1Char('f')));
    EXPECT_EQ(c.code, QString(75, QLatin1Char('C')));
    EXPECT_EQ(c.name, QString(50, QLatin1Char('n')));
    EXPECT_EQ(table.caption(1), QString(50, QLatin1Char('n')));
    EXPECT_EQ(c.mousePosX, QStringLiteral("12345"));
    EXPECT_EQ(c.key, QString(25, QLatin1Char('k')));
    EXPECT_EQ(table.slot(2).code, whole.code);
    EXPECT_EQ(table.slot(2).pause, QStringLiteral("15000"));

    // Lengths count characters: one outside the basic plane at the cut stays whole,
    // and Save writes it back instead of a question mark.
    const QString smile = QStringLiteral("\U0001F600");
    Record wide = numbered(1);
    // 49 letters plus the emoji make 50 characters even though the emoji takes two UTF-16 units,
    // so the cut drops only "zz".
    wide.name = QString(49, QLatin1Char('n')) + smile + QStringLiteral("zz");
    // 99 letters plus two emoji make 101 characters, so the cut keeps the first emoji and drops
    // the second.
    wide.file = QString(99, QLatin1Char('f')) + smile + smile;
    CommandFile::load(fileOf("Remote", {wide.lines()}), table);
    EXPECT_EQ(table.caption(1), QString(49, QLatin1Char('n')) + smile);
    EXPECT_EQ(table.slot(1).file, QString(99, QLatin1Char('f')) + smile);
    // The written file is decoded as UTF-8 because the emoji cannot be stored in Windows-1251, and
    // each line ends with CR LF.
    EXPECT_TRUE(QString::fromUtf8(TextCodec::encodeLines(CommandFile::write(table)))
                    .contains(QStringLiteral("File: ") + QString(99, QLatin1Char('f')) + smile +
                              QStringLiteral("\r\n")));
}

// A record without a name shows under a placeholder in the interface language; the
// name lookups use stays empty until a save writes the caption.
TEST(CommandFileLoad, RecordsWithoutANameShowUnderAPlaceholder) {
    Record a = numbered(1), b = numbered(2);
    a.name.clear();
    Messages russian;
    russian.set(Messages::Id::NoName, QStringLiteral("(без имени)"));
    CommandTable table;
    // Both the header and the first record have no name, and the first nameless record appears
    // twice, at slots 1 and 3.
    CommandFile::load(fileOf(QString(), {a.lines(), b.lines(), a.lines()}), table, russian);
    EXPECT_EQ(table.caption(0), QStringLiteral("(без имени)"));
    // A repeated placeholder gets a number after it, so the third record shows as "… 3" while its
    // stored name stays empty.
    EXPECT_EQ(table.caption(3), QStringLiteral("(без имени) 3"));
    EXPECT_EQ(table.slot(1).name, QString());
    // Writing uses the captions, so a placeholder caption becomes a real "Name:" line in the saved
    // file.
    EXPECT_TRUE(CommandFile::write(table).contains(QStringLiteral("Name: (без имени) 2")));
}

TEST(CommandFileLoad, CombinationIsTrimmedButACodeKeepsItsLeadingBlank) {
    Record r = numbered(1);
    // Blanks and the tab on both ends of the combination are removed.
    r.combination = QStringLiteral("  1.Play 2.Stop \t ");
    r.code = QStringLiteral(" 0A 0B");
    CommandTable table;
    CommandFile::load(fileOf("Remote", {r.lines()}), table);
    EXPECT_EQ(table.slot(1).commandCombination, QStringLiteral("1.Play 2.Stop"));
    EXPECT_EQ(table.slot(1).code, QStringLiteral(" 0A 0B"));
    // The two spaces are the one after "Code:" plus the blank the code kept.
    EXPECT_TRUE(CommandFile::write(table).contains(QStringLiteral("Code:  0A 0B")));
}

// The table starts full, which shows that load clears all earlier content instead of merging into
// it.
TEST(CommandFileLoad, HeaderAndEmptyFiles) {
    CommandTable table = cyrillicTable();
    CommandFile::load({"Name: Remote", QString()}, table);
    EXPECT_EQ(table.nodeCount(), 1);
    EXPECT_EQ(table.caption(0), QStringLiteral("Remote"));
    EXPECT_EQ(CommandFile::write(table), QStringList({"Name: Remote", QString()}));
    for (int i = 0; i < CommandTable::kSlots; ++i) {
        EXPECT_EQ(table.slot(i), Command()) << "slot " << i;
    }

    // With no lines at all there is no header node, and write gives back an empty list, not even
    // an empty header.
    CommandFile::load({}, table);
    EXPECT_EQ(table.nodeCount(), 0);
    EXPECT_FALSE(table.hasHeader());
    EXPECT_TRUE(CommandFile::write(table).isEmpty());
}

TEST(CommandFileLoad, KeysCountOnlyAtTheStartOfALine) {
    Record a = numbered(1), b = numbered(2);
    // The "Code:" and "Name:" inside this value must neither fill another field nor start a new
    // command.
    a.windowHandle = QStringLiteral("Editor - Code: main.cpp Name: x");
    // A value containing "Pause:" must leave the pause field as numbered() set it.
    a.file = QStringLiteral("/home/u/Pause: 99999");
    a.runAction = QStringLiteral("Pause:");
    b.fileSound = QStringLiteral("Key: Type Action: File: 1");
    CommandTable table;
    CommandFile::load(fileOf("Remote", {a.lines(), b.lines()}), table);
    ASSERT_EQ(table.commandCount(), 2);
    EXPECT_EQ(table.slot(1).windowHandle, a.windowHandle);
    EXPECT_EQ(table.slot(1).pause, a.pause);
    EXPECT_EQ(table.slot(2).code, b.code);
    EXPECT_EQ(table.slot(2).name, b.name);
    EXPECT_EQ(table.slot(2).key, QString());
    EXPECT_EQ(table.slot(2).file, b.file);
    EXPECT_EQ(table.slot(2).fileSound, b.fileSound);
    // Slot 3 stays default, so the "Name:" buried in a value created no third command.
    EXPECT_EQ(table.slot(3), Command());
}

// Thirty commands fit, in slots 1 to 30. Records 31 to 33 are counted as left out rather than
// loaded, and a full table refuses addCommand with -1 and no change.
TEST(CommandFileLoad, OnlyThirtyCommandsFitAndTheRestIsCounted) {
    QList<QStringList> records;
    for (int n = 1; n <= 33; ++n) {
        records << numbered(n).lines();
    }
    CommandTable table;
    const CommandFile::LoadReport report = CommandFile::load(fileOf("Big", records), table);
    EXPECT_EQ(table.commandCount(), 30);
    EXPECT_EQ(report.recordsLeftOut, 3);
    const Record last = numbered(30);
    const Command& slot30 = table.slot(30);
    EXPECT_EQ(slot30.name, last.name);
    EXPECT_EQ(slot30.code, last.code);
    EXPECT_EQ(slot30.file, last.file);
    EXPECT_EQ(slot30.pause, last.pause);
    EXPECT_EQ(table.addCommand(QStringLiteral("one more")), -1);
    EXPECT_EQ(table.commandCount(), 30);

    // The message must carry both the path and the number of left-out records.
    const QString message =
        CommandFile::leftOutMessage(Messages::builtIn(), QStringLiteral("/tmp/big.pci"), 3);
    EXPECT_TRUE(message.contains(QStringLiteral("/tmp/big.pci"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1Char('3'))) << message.toStdString();
}

TEST(CommandFileRoundTrip, ShippedSampleIsReproducedByteForByte) {
    // QUENDA_SOURCE_DIR has to be defined by the build so the test can find the sample next to the
    // sources.
    const QString path = QStringLiteral(QUENDA_SOURCE_DIR "/resources/sample.pci");
    const QByteArray original = TestFiles::readBytes(path);
    ASSERT_FALSE(original.isEmpty());
    const TextFile::ReadResult read = TextFile::read(path);
    ASSERT_TRUE(read.lines.has_value()) << read.error.toStdString();
    CommandTable table;
    CommandFile::load(*read.lines, table);
    EXPECT_GT(table.commandCount(), 0);
    // Load followed by write must reproduce every byte, line endings and encoding included.
    EXPECT_EQ(TextCodec::encodeLines(CommandFile::write(table)), original);
}

TEST(CommandFileRoundTrip, CyrillicTableIsWrittenInWindows1251AndReadBackEqual) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tv.pci"));
    const CommandTable table = cyrillicTable();
    const CommandFile::FileResult saved = CommandFile::saveToFile(path, table);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();

    const QByteArray bytes = TestFiles::readBytes(path);
    // A Windows-1251 file has no UTF-8 byte-order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // "Name: Громче" in Windows-1251, then the two-line header and CR LF endings.
    EXPECT_TRUE(
        bytes.startsWith("Name: \xCF\xF3\xEB\xFC\xF2 \xEE\xF2 \xF2\xE5\xEB\xE5\xE2\xE8"
                         "\xE7\xEE\xF0\xE0\r\n\r\nName: \xC3\xF0\xEE\xEC\xF7\xE5\r\n"));
    EXPECT_TRUE(bytes.contains("\xA8\xEB\xEA\xE0"));  // Ёлка
    EXPECT_TRUE(bytes.contains("WindowHandle: \xCF\xF0\xEE"));
    // Two header lines plus three records of fifteen lines each make 47 CR LF pairs. No
    // held-button line is written because no command here sets one.
    EXPECT_EQ(bytes.count("\r\n"), 2 + 3 * 15);
    // Every LF belongs to a CR LF pair, so no bare LF line ending slips in.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));

    CommandTable loaded;
    const CommandFile::FileResult result = CommandFile::loadFromFile(path, loaded);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(snapshot(loaded), snapshot(table));
    // Writing the loaded table gives the same bytes again.
    EXPECT_EQ(TextCodec::encodeLines(CommandFile::write(loaded)), bytes);
}

// ë and é have no place in Windows-1251, so the whole file switches to UTF-8 with the mark,
// including the Cyrillic text that would otherwise fit.
TEST(CommandFileRoundTrip, TextOutsideWindows1251IsWrittenAsUtf8WithTheMark) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("music.pci"));
    CommandTable table = cyrillicTable();
    table.slot(1).file = QStringLiteral("/home/zoë/Musique/été.mp3");
    table.slot(2).windowHandle = QStringLiteral("Über – Проигрыватель");
    ASSERT_TRUE(CommandFile::saveToFile(path, table).ok);

    const QByteArray bytes = TestFiles::readBytes(path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("été.mp3").toUtf8()));
    EXPECT_TRUE(bytes.contains(QStringLiteral("Name: Громче").toUtf8()));

    CommandTable loaded;
    ASSERT_TRUE(CommandFile::loadFromFile(path, loaded).ok);
    EXPECT_EQ(snapshot(loaded), snapshot(table));
    EXPECT_EQ(TextCodec::encodeLines(CommandFile::write(loaded)), bytes);
}

// A file that is missing, or longer than the 1 MB the program reads, is named in the
// error (the long one with its size) and leaves the table and the file as they were.
// A file of exactly 1 MB still loads.
TEST(CommandFileDisk, LoadingAMissingOrOversizedFileNamesItAndKeepsTheTable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // kMaxBytes / 2 copies of CR LF make exactly kMaxBytes bytes. For 1,048,576 that limit plus
    // the 9 bytes of "Name: x\r\n" gives the 1,048,585 expected in the message.
    const QByteArray limit = QByteArray("\r\n").repeated(TextFile::kMaxBytes / 2);
    const struct {
        const char* name;
        std::optional<QByteArray> content;
        bool loads;
        QString sizeText;
    } cases[] = {
        {"gone.pci", std::nullopt, false, QString()},
        {"long.pci", limit + "Name: x\r\n", false, QStringLiteral("1,048,585 bytes")},
        {"limit.pci", limit, true, QString()},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        if (c.content) {
            ASSERT_TRUE(TestFiles::writeBytes(path, *c.content));
        }
        CommandTable table = cyrillicTable();
        const Snapshot before = snapshot(table);
        const CommandFile::FileResult result = CommandFile::loadFromFile(path, table);
        EXPECT_EQ(result.ok, c.loads) << c.name;
        if (c.loads) {
            // A file holding only empty lines loads as a table with no header and no nodes, so the
            // old content is gone.
            EXPECT_EQ(table.nodeCount(), 0) << c.name;
            continue;
        }
        EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
        // For the missing file sizeText is empty, and QString::contains of an empty string is
        // true, so only the path is really checked there.
        EXPECT_TRUE(result.error.contains(c.sizeText)) << result.error.toStdString();
        // tooLarge is expected only for the oversized file; a missing file fails without it.
        EXPECT_EQ(result.tooLarge, c.content.has_value()) << c.name;
        EXPECT_EQ(snapshot(table), before) << c.name;
        // The missing file is compared against empty bytes and the oversized one against its own
        // content, so a failed load must not write to either path.
        EXPECT_EQ(TestFiles::readBytes(path), c.content.value_or(QByteArray())) << c.name;
    }
}

TEST(CommandFileDisk, SaveCreatesAMissingFileAndReplacesTheWholeFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("new.pci"));
    const CommandTable table = cyrillicTable();
    ASSERT_TRUE(CommandFile::saveToFile(path, table).ok);
    const QByteArray first = TestFiles::readBytes(path);
    // The bytes saved are exactly the encoded output of write.
    EXPECT_EQ(first, TextCodec::encodeLines(CommandFile::write(table)));

    // A shorter table leaves nothing of the longer file behind.
    CommandTable small;
    small.setHeader(QStringLiteral("H"));
    ASSERT_TRUE(CommandFile::saveToFile(path, small).ok);
    // The result is only the header line and its empty line, so the old file was not partly
    // overwritten.
    EXPECT_EQ(TestFiles::readBytes(path), QByteArray("Name: H\r\n\r\n"));
}

TEST(CommandFileDisk, SaveReplacesTheFileInsteadOfRewritingItInPlace) {
    // A second name for the old file still sees the old content after a save:
    // the new content went to a new file that took the old one's place.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("remote.pci"));
    const QString link = dir.filePath(QStringLiteral("old-content"));
    ASSERT_TRUE(TestFiles::writeBytes(path, "Name: Old\r\n\r\n"));
#ifdef _WIN32
    // CreateHardLinkW takes the new name first and the existing file second; POSIX link takes them
    // the other way round.
    ASSERT_TRUE(CreateHardLinkW(reinterpret_cast<const wchar_t*>(link.utf16()),
                                reinterpret_cast<const wchar_t*>(path.utf16()), nullptr));
#else
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
#endif
    ASSERT_TRUE(CommandFile::saveToFile(path, cyrillicTable()).ok);
    // The second name still reaches the old data, which it could not if the save had written into
    // the same file.
    EXPECT_EQ(TestFiles::readBytes(link), QByteArray("Name: Old\r\n\r\n"));
    EXPECT_NE(TestFiles::readBytes(path), TestFiles::readBytes(link));
}

#ifndef _WIN32
// A limit on the size of files a process writes exists on POSIX systems only.
TEST(CommandFileDisk, FailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
    // A file-size limit makes the write fail part-way, as a full disk would.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("remote.pci"));
    const QByteArray old("Name: Old\r\n\r\n");
    ASSERT_TRUE(TestFiles::writeBytes(path, old));

    // Thirty records with 100-character file values come to well over 1024 bytes, so the write is
    // cut off by the limit set below.
    CommandTable big;
    big.setHeader(QStringLiteral("Big"));
    for (int n = 1; n <= 30; ++n) {
        big.slot(big.addCommand(QStringLiteral("Command %1").arg(n))).file =
            QString(100, QLatin1Char('x'));
    }

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, going past the limit makes the write return an error instead of ending
    // the test process.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const CommandFile::FileResult result = CommandFile::saveToFile(path, big);
    // The limit and the signal handler are restored before any check, so a failed expectation
    // cannot leave later writes capped.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
    EXPECT_EQ(TestFiles::readBytes(path), old);
    // QDir::Hidden also lists names starting with a dot, so a leftover temporary file of that kind
    // would show here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("remote.pci")});
}
#endif

namespace {

// How the program read command files before the held-button line existed, at its
// most trusting: every key text found anywhere in a line counts, each key fills the
// next slot of its own counter, and the pause goes to the slot of the last
// combination line. A file it reads as the table holds is safe for every older build.
CommandTable readByOlderRules(const QStringList& lines) {
    using Field = QString Command::*;
    // The combination key must stay last: its index selects both the trimmed value and the slot
    // that pause lines go to. None of these texts appears in a "Held button:" line, so this reader
    // skips those lines.
    const std::pair<const char*, Field> keys[] = {
        {"Code:", &Command::code},
        {"Type Action:", &Command::typeAction},
        {"File:", &Command::file},
        {"WindowHandle:", &Command::windowHandle},
        {"Run Action:", &Command::runAction},
        {"Key add:", &Command::keyAdd},
        {"Key add1:", &Command::keyAdd1},
        {"Key:", &Command::key},
        {"FileSound:", &Command::fileSound},
        {"MousePos X:", &Command::mousePosX},
        {"MousePos Y:", &Command::mousePosY},
        {"Command combination:", &Command::commandCombination}};
    CommandTable table;
    // Counters start at 0 and are increased before use, so the first value of each key lands in
    // slot 1.
    int counters[std::size(keys)] = {};
    for (const QString& line : lines) {
        // The first line that contains "Name:" anywhere becomes the header. Each later one opens a
        // command whose name is the text after "Name: ", cut to the kept length.
        if (line.contains(QLatin1String("Name:"))) {
            const QString value = line.mid(6, CommandFile::Kept::kName);
            if (!table.hasHeader()) {
                table.setHeader(value);
            } else {
                table.slot(table.addCommand(value)).name = value;
            }
        }
        for (std::size_t k = 0; k < std::size(keys); ++k) {
            const QString key = QLatin1String(keys[k].first);
            if (line.contains(key)) {
                // Skips the key text and the one space after it.
                const QString value = line.mid(key.size() + 1);
                table.slot(++counters[k]).*keys[k].second =
                    k + 1 == std::size(keys) ? value.trimmed() : value;
            }
        }
        if (line.contains(QLatin1String("Pause:"))) {
            // Skips "Pause: " and keeps at most five characters. The pause goes to the slot of the
            // last combination line seen so far, which is slot 0 if none came before.
            table.slot(counters[std::size(keys) - 1]).pause = line.mid(7, 5);
        }
    }
    return table;
}

}  // namespace

// A full table of thirty commands, some repeating or waiting for a long press: older
// builds read every field of every command where it was, and this one reads the held
// choices back too. Only the commands that are not "once" carry the extra line.
TEST(CommandFileRoundTrip, HeldButtonLinesLeaveTheThirtyCommandLayoutReadableByOlderBuilds) {
    // n % 3 picks the choice: multiples of 3 get the empty choice, which writes no line. That
    // leaves 20 of the 30 commands with a held-button line.
    const QString choices[] = {QString(), Vocabulary::kHeldRepeat, Vocabulary::kHeldLongPress};
    CommandTable table;
    table.setHeader(QStringLiteral("Full remote"));
    for (int n = 1; n <= CommandTable::kMaxCommands; ++n) {
        const Record r = numbered(n);
        Command& c = table.slot(table.addCommand(r.name));
        // The braces fill Command in its field order, ending with heldButton. Key and fileSound
        // get per-command values so every field is checked.
        c = {r.name,        r.code,
             r.typeAction,  r.combination,
             r.file,        r.windowHandle,
             r.runAction,   r.keyAdd,
             r.keyAdd1,     QStringLiteral("F%1").arg(n),
             r.mousePosX,   r.mousePosY,
             r.pause,       QStringLiteral("/s/%1.wav").arg(n),
             choices[n % 3]};
    }
    const QStringList lines = CommandFile::write(table);
    EXPECT_EQ(lines.filter(QStringLiteral("Held button: ")).size(), 20);
    // Two header lines, thirty records of fifteen lines each and twenty extra held-button lines
    // make 472.
    EXPECT_EQ(lines.size(), 2 + 30 * 15 + 20);

    const CommandTable older = readByOlderRules(lines);
    ASSERT_EQ(older.commandCount(), 30);
    for (int n = 1; n <= CommandTable::kMaxCommands; ++n) {
        Command expected = table.slot(n);
        // The looser reader has no held-button field to fill, so the comparison leaves it out.
        expected.heldButton.clear();
        EXPECT_EQ(older.slot(n), expected) << "command " << n;
    }
    CommandTable again;
    // This build's load must also bring back every held choice, so the full snapshot has to match.
    CommandFile::load(lines, again);
    EXPECT_EQ(snapshot(again), snapshot(table));
}
