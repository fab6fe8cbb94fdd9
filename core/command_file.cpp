#include "core/command_file.h"

#include <array>

#include "core/text_codec.h"
#include "core/text_file.h"
#include "core/vocabulary.h"

namespace {

using Field = QString Command::*;

// A stored field: the key as written, the column after it and the characters kept.
struct FieldKey {
    const char* key;
    Field field;
    int kept;
};

// In the order the writer puts them after the "Name: " line.
const std::array<FieldKey, 13> kRecordKeys = {{
    {"Code: ", &Command::code, CommandFile::Kept::kCode},
    {"Type Action: ", &Command::typeAction, CommandFile::Kept::kTypeAction},
    {"Command combination: ", &Command::commandCombination, CommandFile::Kept::kCombination},
    {"File: ", &Command::file, CommandFile::Kept::kPath},
    {"WindowHandle: ", &Command::windowHandle, CommandFile::Kept::kPath},
    {"Run Action: ", &Command::runAction, CommandFile::Kept::kRunAction},
    {"Key add: ", &Command::keyAdd, CommandFile::Kept::kKey},
    {"Key add1: ", &Command::keyAdd1, CommandFile::Kept::kKey},
    {"Key: ", &Command::key, CommandFile::Kept::kKey},
    {"MousePos X: ", &Command::mousePosX, CommandFile::Kept::kNumber},
    {"MousePos Y: ", &Command::mousePosY, CommandFile::Kept::kNumber},
    {"Pause: ", &Command::pause, CommandFile::Kept::kNumber},
    {"FileSound: ", &Command::fileSound, CommandFile::Kept::kPath},
}};

constexpr std::size_t kCodeKey = 0;  // "Code: " in kRecordKeys
constexpr int kNameKept = CommandFile::Kept::kName;
const QString kNameKey = QStringLiteral("Name: ");
constexpr QLatin1StringView kNameKeyView("Name: ");
// Belongs to the record it stands in, so only the commands that need it carry it.
constexpr QLatin1StringView kHeldButtonKey("Held button: ");

// The key text looked for is the written key without its trailing blank; the value
// starts in the column right after that blank. The keys are ASCII, so the Latin-1
// views compare with the lines as they are, and nothing is built per line.
bool startsWithKey(const QString& line, QLatin1StringView writtenKey) {
    return line.startsWith(writtenKey.chopped(1));
}

QString valueOf(const QString& line, QLatin1StringView writtenKey, int kept) {
    return TextCodec::cut(line, int(writtenKey.size()), kept);
}

// Removes blanks and control characters at both ends.
QString trimmed(const QString& text) {
    int begin = 0;
    int end = text.size();
    while (begin < end && text[begin].unicode() <= 32) {
        ++begin;
    }
    while (end > begin && text[end - 1].unicode() <= 32) {
        --end;
    }
    return text.mid(begin, end - begin);
}

class Loader {
  public:
    explicit Loader(CommandTable& table) : table_(table) {}

    void line(const QString& text) {
        if (text.isEmpty()) {
            return;  // holds no key: the line after each record, or many more
        }
        if (startsWithKey(text, kNameKeyView)) {
            name(valueOf(text, kNameKeyView, kNameKept));
            return;
        }
        if (startsWithKey(text, kHeldButtonKey)) {
            store(record_, &Command::heldButton,
                  valueOf(text, kHeldButtonKey, CommandFile::Kept::kHeldButton));
            return;
        }
        for (std::size_t i = 0; i < kRecordKeys.size(); ++i) {
            const QLatin1StringView key(kRecordKeys[i].key);
            if (startsWithKey(text, key)) {
                field(i, valueOf(text, key, kRecordKeys[i].kept));
                if (i == kCodeKey) {
                    noteCodeCut(text);
                }
                return;
            }
        }
    }

    int recordsLeftOut() const { return leftOut_; }
    const QList<int>& slotsWithCodeCut() const { return codeCut_; }

  private:
    void name(const QString& value) {
        record_ = -1;
        if (!table_.hasHeader()) {
            table_.setHeader(value);
            return;
        }
        const int slot = table_.addCommand(value);
        record_ = slot;
        if (slot < 0) {
            ++leftOut_;
            return;
        }
        table_.slot(slot).name = value;
    }

    void field(std::size_t index, const QString& value) {
        const FieldKey& key = kRecordKeys[index];
        if (key.field == &Command::pause) {
            // The pause field has no counter of its own: it follows the combination.
            store(combinationCounter(), key.field, value);
            return;
        }
        const int slot = ++counters_[index];
        store(slot, key.field, key.field == &Command::commandCombination ? trimmed(value) : value);
    }

    // A code the file holds longer than it keeps: the value read is cut.
    void noteCodeCut(const QString& text) {
        const QLatin1StringView key(kRecordKeys[kCodeKey].key);
        if (valueOf(text, key, CommandFile::Kept::kCode + 1).size() >
            valueOf(text, key, CommandFile::Kept::kCode).size()) {
            codeCut_.append(counters_[kCodeKey]);
        }
    }

    int combinationCounter() const { return counters_[2]; }

    void store(int slot, Field field, const QString& value) {
        if (slot >= 1 && slot <= CommandTable::kMaxCommands) {
            table_.slot(slot).*field = value;
        }
    }

    CommandTable& table_;
    std::array<int, kRecordKeys.size()> counters_{};
    int leftOut_ = 0;
    int record_ = -1;  // slot of the command record being read
    QList<int> codeCut_;
};

// A caption the tree can show for every record read without a name, so the user
// sees it and can name it.
void nameTheUnnamed(CommandTable& table, const Messages& messages) {
    // Room for the number: the caption must come back whole after a save.
    const QString placeholder =
        TextCodec::cut(messages.text(Messages::Id::NoName), 0, kNameKept - 3);
    int unnamed = 0;
    for (int node = 0; node < table.nodeCount(); ++node) {
        if (table.caption(node).isEmpty()) {
            ++unnamed;
            table.setCaption(node, unnamed == 1
                                       ? placeholder
                                       : placeholder + QLatin1Char(' ') + QString::number(unnamed));
        }
    }
}

}  // namespace

namespace CommandFile {

LoadReport load(const QStringList& lines, CommandTable& table, const Messages& messages) {
    table.clear();
    Loader loader(table);
    for (const QString& line : lines) {
        loader.line(line);
    }
    LoadReport report{loader.recordsLeftOut(), {}};
    // The placeholders first: a command read without a name is named in a message as
    // the tree shows it.
    nameTheUnnamed(table, messages);
    for (const int slot : loader.slotsWithCodeCut()) {
        if (slot <= table.commandCount()) {  // a code line beyond the last record has no command
            report.codesCut << table.caption(slot);
        }
    }
    return report;
}

QStringList write(const CommandTable& table) {
    QStringList lines;
    if (table.nodeCount() == 0) {
        return lines;
    }
    lines << kNameKey + table.caption(0) << QString();
    for (int node = 1; node <= table.commandCount(); ++node) {
        const Command& command = table.slot(node);
        lines << kNameKey + table.caption(node);
        for (const FieldKey& key : kRecordKeys) {
            lines << QLatin1String(key.key) + command.*key.field;
        }
        if (!command.heldButton.isEmpty() && command.heldButton != Vocabulary::kHeldOnce) {
            lines << QString(kHeldButtonKey) + command.heldButton;
        }
        lines << QString();
    }
    return lines;
}

FileResult loadFromFile(const QString& path, CommandTable& table, const Messages& messages) {
    const TextFile::ReadResult read = TextFile::read(path, messages);
    if (!read.lines) {
        FileResult failed;
        failed.error = read.error;
        failed.tooLarge = read.tooLarge;
        failed.notRegularFile = read.notRegularFile;
        return failed;
    }
    return {true, QString(), load(*read.lines, table, messages), read.encoding};
}

FileResult saveToFile(const QString& path, const CommandTable& table, TextCodec::Encoding original,
                      const Messages& messages) {
    const QString error = TextFile::write(path, write(table), original, messages);
    return {error.isEmpty(), error, {}, original};
}

QString leftOutMessage(const Messages& messages, const QString& path, int recordsLeftOut) {
    return messages.text(Messages::Id::CommandsLeftOut)
        .arg(path, QString::number(CommandTable::kMaxCommands), QString::number(recordsLeftOut));
}

QStringList loadNotices(const Messages& messages, const QString& path, const LoadReport& report) {
    QStringList notices;
    if (report.recordsLeftOut > 0) {
        notices << leftOutMessage(messages, path, report.recordsLeftOut);
    }
    if (!report.codesCut.isEmpty()) {
        const QString quote = QStringLiteral("\"");
        const QString names =
            quote + report.codesCut.join(quote + QStringLiteral(", ") + quote) + quote;
        notices << messages.text(Messages::Id::CodesCutOnLoad)
                       .arg(path, names, QString::number(Kept::kCode));
    }
    return notices;
}

}  // namespace CommandFile
