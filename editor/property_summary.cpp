/*
 * Builds the view-mode summary of a command as text lines and records in ListPositions which item
 * each type and action list should show. build writes a fixed order of lines, code, type and
 * action, pause, file, window, combination, keys, sound and held button, each only when its field
 * is filled. Captions come from the caller and list texts from ListItems by position, so a
 * language file's wording replaces the built-in one. The pause is the one field that can fail: its
 * error ends the summary there.
 */
#include "editor/property_summary.h"

#include "core/number_text.h"
#include "core/vocabulary.h"

namespace PropertySummary {

namespace {

const QString kBlank = QStringLiteral(" ");

QString line(const QString& caption, const QString& value) {
    return kBlank + caption + kBlank + value;
}

// QStringList::value gives an empty text for any position outside the list, so a -1 from indexOf
// shows as blank.
QString shown(const QStringList& items, int position) {
    return items.value(position);
}

QString marker(int n) {
    return QString::number(n) + QLatin1Char('.');
}

void typeAndActionLines(const Command& c, const Captions& cap, const ListItems& items,
                        ListPositions& lists, QStringList& out) {
    namespace V = Vocabulary;
    const QString& type = c.typeAction;
    // Set for every type, even one matching none of the branches below, which then adds no type
    // line.
    lists.type = V::actionTypes().indexOf(type);
    const QString typeLine = line(cap.typeAction, shown(items.types, lists.type));
    if (type == V::kRunCommand) {
        lists.run = V::runActions().indexOf(c.runAction);
        out << typeLine;
        if (c.runAction != V::kPauseAction) {
            out << line(cap.action, shown(items.runActions, lists.run));
        }
    } else if (type == V::kCombinationCommand || type == V::kKeyControl) {
        out << typeLine;
    } else if (type == V::kMouseControl) {
        lists.mouse = V::mouseActions().indexOf(c.runAction);
        out << typeLine;
        if (c.runAction != V::kMouseOnPosition && c.runAction != V::kMouseOnWindowPosition) {
            out << line(cap.action, shown(items.mouseActions, lists.mouse));
        }
    }
    // Uses lists.mouse even when this command is not a mouse command, so the text comes from the
    // position the caller passed in.
    if (!c.mousePosX.isEmpty() || !c.mousePosY.isEmpty()) {
        out << kBlank + shown(items.mouseActions, lists.mouse) + kBlank + QStringLiteral(" Х = ") +
                   c.mousePosX + QStringLiteral("; Y = ") + c.mousePosY;
    }
    // Volume and computer types write their type line after the position line, not before it.
    if (type == V::kVolumeControl) {
        lists.volume = V::volumeActions().indexOf(c.runAction);
        out << typeLine << line(cap.action, shown(items.volumeActions, lists.volume));
    } else if (type == V::kPcControl) {
        lists.computer = V::computerActions().indexOf(c.runAction);
        out << typeLine << line(cap.action, shown(items.computerActions, lists.computer));
    }
}

}  // namespace

ListItems ListItems::builtIn() {
    namespace V = Vocabulary;
    return {V::actionTypes().captions,     V::runActions().captions,   V::volumeActions().captions,
            V::computerActions().captions, V::mouseActions().captions, V::heldChoices().captions};
}

QString secondsText(int milliseconds, QChar decimalSeparator) {
    // Precision 15 with 'g' drops trailing zeros: 2000 gives "2", 1500 gives "1.5" before the
    // separator is swapped.
    QString text = QString::number(milliseconds / 1000.0, 'g', 15);
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

QStringList combinationLines(const QString& list, const QString& winComCaption) {
    QStringList out;
    const QString indent(31, QLatin1Char(' '));
    // When "1." is absent, first is -1 and qMax makes the element start at 0.
    const int first = list.indexOf(marker(1));
    const int second = list.indexOf(marker(2));
    QString firstLine = kBlank + winComCaption + kBlank + kBlank;
    if (second >= 0) {
        firstLine += list.mid(qMax(first, 0), second - qMax(first, 0));
    }
    out << firstLine;
    // Example: "1.a 2.b 3.c" gives " caption  1.a ", then the indent with "2.b ", then "3.c". The
    // element with no following marker is cut to 25 characters. No element past "30." is shown.
    for (int n = 2; n <= 30; ++n) {
        const int at = list.indexOf(marker(n));
        const int next = list.indexOf(marker(n + 1));
        if (next >= 0) {
            out << indent + list.mid(qMax(at, 0), next - qMax(at, 0));
            continue;
        }
        out << indent + list.mid(qMax(at, 0), 25);
        break;
    }
    return out;
}

Result build(const Command& c, const Captions& cap, const ListItems& items, ListPositions& lists,
             QChar decimalSeparator) {
    Result result;
    QStringList& out = result.lines;
    // Two empty lines lead every summary.
    out << QString() << QString();
    if (!c.code.isEmpty()) {
        out << line(cap.code, c.code);
    }
    if (!c.typeAction.isEmpty()) {
        typeAndActionLines(c, cap, items, lists, out);
    }
    if (!c.pause.isEmpty()) {
        const std::optional<int> ms = NumberText::toInt(c.pause);
        if (!ms) {
            result.error = NumberText::invalidIntegerMessage(c.pause);
            // The lines so far are returned with the error, ending the summary at the pause line.
            return result;
        }
        out << line(cap.action, cap.pause.trimmed() + kBlank + secondsText(*ms, decimalSeparator) +
                                    kBlank + cap.seconds);
    }
    if (!c.file.isEmpty()) {
        out << line(cap.applFile, c.file);
    }
    const bool combination = c.typeAction == Vocabulary::kCombinationCommand;
    // A combination command shows its window through the combination lines instead.
    if (!c.windowHandle.isEmpty() && !combination) {
        out << line(cap.winCom, c.windowHandle);
    }
    if (combination) {
        out << combinationLines(c.commandCombination, cap.winCom);
    }
    if (!c.keyAdd.isEmpty() || !c.key.isEmpty()) {
        out << line(cap.key, c.keyAdd + c.keyAdd1 + c.key);
    }
    if (!c.fileSound.isEmpty()) {
        out << line(cap.playSound, c.fileSound);
    }
    // Said only where a held button does more than run the command once.
    const int held = Vocabulary::heldChoices().indexOf(c.heldButton);
    // indexOf gives -1 for an unknown choice, which this test also skips.
    if (held > 0) {
        out << line(cap.held, items.heldChoices.value(held));
    }
    return result;
}

}  // namespace PropertySummary
