// Any command line over made-up files: the start rules decide as documented and the
// words are the shell's words. Only the deciding runs; nothing is started.
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "fuzz_input.h"
#include "platform/linux/command_start.h"

namespace {

// The files the input makes up, one a line after the command line: "x <path>" an
// executable file, "f <path>" another file, "p <name>" a program on PATH. Relative
// paths are in the folder /cwd.
struct MadeUpFiles {
    QSet<QString> executable, plain, onPath;

    static QString absolute(const QString& path) {
        return path.startsWith(QLatin1Char('/')) ? path : QStringLiteral("/cwd/") + path;
    }
    CommandFiles files() const {
        return {[this](const QString& p) { return executable.contains(absolute(p)); },
                [this](const QString& p) {
                    return executable.contains(absolute(p)) || plain.contains(absolute(p));
                },
                &MadeUpFiles::absolute,
                [this](const QString& name) {
                    return onPath.contains(name) ? QStringLiteral("/bin/") + name : QString();
                }};
    }
};

// A word quoted for the shell: within single quotes, each quote as '\''.
QString quoted(const QString& word) {
    QString text = word;
    return QLatin1Char('\'') + text.replace(QLatin1String("'"), QLatin1String("'\\''")) +
           QLatin1Char('\'');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input = QString::fromUtf8(FuzzInput::bytes(data, size));
    const QStringList lines = input.split(QLatin1Char('\n'));
    const QString line = lines.first();
    MadeUpFiles made;
    for (const QString& file : lines.mid(1)) {
        const QString name = file.mid(2);
        if (file.startsWith(QLatin1String("x "))) {
            made.executable << MadeUpFiles::absolute(name);
        } else if (file.startsWith(QLatin1String("f "))) {
            made.plain << MadeUpFiles::absolute(name);
        } else if (file.startsWith(QLatin1String("p "))) {
            made.onPath << name;
        }
    }
    const CommandFiles files = made.files();
    const CommandStart plan = planCommandStart(line, files);
    const QString& trimmed = plan.line;
    FuzzInput::require(trimmed == line.trimmed(), "the line without surrounding blanks");

    if (trimmed.isEmpty()) {
        FuzzInput::require(plan.wholeProgram.isEmpty() && plan.program.isEmpty() &&
                               plan.document.isEmpty() && !plan.failure.isEmpty(),
                           "an empty line starts nothing and says so");
        return 0;
    }
    FuzzInput::require(
        plan.wholeProgram == (trimmed.contains(QLatin1Char('/')) && files.isExecutableFile(trimmed)
                                  ? MadeUpFiles::absolute(trimmed)
                                  : QString()),
        "the whole line is a program only as the path of one");
    if (plan.words.isEmpty()) {
        FuzzInput::require(plan.program.isEmpty() && !plan.failure.isEmpty(),
                           "no words, no program, and a reason");
    } else {
        const QString& first = plan.words.first();
        const QString expected =
            first.contains(QLatin1Char('/'))
                ? (files.isExecutableFile(first) ? MadeUpFiles::absolute(first) : QString())
                : files.findOnPath(first);
        FuzzInput::require(plan.program == expected,
                           "the first word is a program path or a name on PATH only");
        FuzzInput::require(plan.program.isEmpty() == !plan.failure.isEmpty(),
                           "a reason exactly when no program is found");
    }
    if (!plan.document.isEmpty()) {
        FuzzInput::require(
            (files.isFile(trimmed) && plan.document == MadeUpFiles::absolute(trimmed)) ||
                (plan.words.size() == 1 && files.isFile(plan.words.first()) &&
                 plan.document == MadeUpFiles::absolute(plan.words.first())),
            "a document is the whole line or its only word");
    }

    // The words: nothing is lost after a NUL; a line of plain words is split at its
    // blanks; the words quoted again split into the same words.
    const CommandWords split = splitCommandLine(trimmed);
    FuzzInput::require(split.words == plan.words, "the plan's words are the line's words");
    if (trimmed.contains(QChar(0))) {
        FuzzInput::require(split.words.isEmpty() && !split.failure.isEmpty(),
                           "a line with a NUL is refused, not cut");
        return 0;
    }
    const QString sameText = QString::fromUtf8(trimmed.toUtf8());
    static const QRegularExpression special(QStringLiteral("[\\\\'\"#]"));
    if (!sameText.contains(special)) {
        static const QRegularExpression blanks(QStringLiteral("[ \\t\\n]+"));
        FuzzInput::require(
            split.words == sameText.split(blanks, Qt::SkipEmptyParts) && split.failure.isEmpty(),
            "plain words are split at blanks, nothing expanded");
    }
    if (!split.words.isEmpty()) {
        QStringList quotedWords;
        for (const QString& word : split.words) {
            quotedWords << quoted(word);
        }
        FuzzInput::require(
            splitCommandLine(quotedWords.join(QLatin1Char(' '))).words == split.words,
            "quoted words split into the same words");
    }
    return 0;
}
