#include "settings/language_file.h"

#include <QFileInfo>
#include <QMultiHash>
#include <QStringView>
#include <algorithm>
#include <vector>

#include "core/text_codec.h"
#include "settings/language_table.h"

namespace {

bool isBlankOrControl(QChar c) {
    return c.unicode() <= 32;
}

QString trimmed(const QString& text) {
    int begin = 0;
    int end = text.size();
    while (begin < end && isBlankOrControl(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlankOrControl(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

// Finds the keys a line holds. Every key ends in a colon, so a key ends at one of
// the line's colons: the text before each colon is looked up at each key length,
// which costs a few lookups per line instead of a search of the line for each of
// the table's keys (the language is read while the program starts).
class KeyFinder {
  public:
    KeyFinder() {
        const std::vector<LanguageTable::Entry>& entries = LanguageTable::entries();
        for (int i = 0; i < int(entries.size()); ++i) {
            const QString& key = entries[i].key;
            if (!key.endsWith(QLatin1Char(':'))) {
                elsewhere_.push_back(i);
                continue;
            }
            byKey_.insert(QStringView(key), i);
            if (std::find(lengths_.begin(), lengths_.end(), key.size()) == lengths_.end()) {
                lengths_.push_back(key.size());
            }
        }
        std::sort(lengths_.begin(), lengths_.end());
    }

    // The table positions of the keys found anywhere in the line, each once, in
    // the table's order.
    std::vector<int> keysIn(const QString& line) const {
        std::vector<int> found;
        for (const int i : elsewhere_) {
            if (line.contains(LanguageTable::entries()[i].key)) {
                found.push_back(i);
            }
        }
        for (qsizetype colon = line.indexOf(QLatin1Char(':')); colon >= 0;
             colon = line.indexOf(QLatin1Char(':'), colon + 1)) {
            for (const qsizetype length : lengths_) {
                if (length > colon + 1) {
                    break;
                }
                const QStringView candidate = QStringView(line).mid(colon + 1 - length, length);
                for (auto it = byKey_.constFind(candidate);
                     it != byKey_.cend() && it.key() == candidate; ++it) {
                    found.push_back(it.value());
                }
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

  private:
    QMultiHash<QStringView, int> byKey_;  // views of the table's own keys
    std::vector<qsizetype> lengths_;      // of those keys, shortest first
    std::vector<int> elsewhere_;          // keys without a final colon, searched for
};

}  // namespace

QString LanguageTexts::caption(const QString& target) const {
    for (auto it = captions.crbegin(); it != captions.crend(); ++it) {
        if (it->first == target) {
            return it->second;
        }
    }
    return QString();
}

namespace LanguageFile {

LanguageTexts read(const QStringList& lines) {
    static const KeyFinder finder;
    LanguageTexts texts;
    for (const QString& line : lines) {
        for (const int found : finder.keysIn(line)) {
            const LanguageTable::Entry& entry = LanguageTable::entries()[found];
            const QString text =
                trimmed(TextCodec::cut(line, int(entry.key.size()) + 1, entry.maxLength));
            for (const QString& target : entry.targets) {
                texts.captions.append({target, text});
            }
            if (!entry.list.isEmpty()) {
                texts.lists[entry.list].append(text);
            }
            if (!entry.stored.isEmpty()) {
                texts.stored.insert(entry.stored, text);
            }
        }
    }
    return texts;
}

QString userPath(const QString& programFolder, const QString& language) {
    return programFolder + QStringLiteral("Lng/") + language + QStringLiteral(".lng");
}

bool isPlainName(const QString& language) {
    return !language.isEmpty() && !language.contains(QLatin1Char('/')) &&
           !language.contains(QLatin1Char('\\')) && !language.contains(QLatin1Char(':'));
}

QString locate(const QString& programFolder, const QString& language) {
    // A name with a path in it must not reach outside the language folders.
    if (!isPlainName(language)) {
        return QString();
    }
    const QString user = userPath(programFolder, language);
    if (QFileInfo(user).isFile()) {
        return user;
    }
    const QString builtIn = QStringLiteral(":/quenda/Lng/") + language + QStringLiteral(".lng");
    return QFileInfo(builtIn).isFile() ? builtIn : QString();
}

}  // namespace LanguageFile
