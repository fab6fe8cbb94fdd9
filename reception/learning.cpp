/*
 * Drives a learning run on the dialog's panels and writes the line that guides the user. step()
 * reads and sets panel colours through Indicator and keeps the reference code in the state's
 * learnedCode. received() counts the green panels from the first. reset() clears the reference and
 * turns every panel red. guidance() turns a Progress and the learned code into the next
 * instruction, with warnings once every panel is green.
 */
#include "reception/learning.h"

#include "core/command_file.h"

namespace Learning {

namespace {

bool isGreen(const Indicator& indicator, int panel) {
    return indicator.panelColor(panel) == kGreen;
}

}  // namespace

void step(const QString& code, AppState& state, Indicator& indicator) {
    const bool same = code == state.learnedCode;
    // From the last panel to the first, so one code advances the row by one panel.
    if (same && isGreen(indicator, 4)) {
        // The fifth panel turning green is also what enables accepting.
        indicator.setPanelColor(5, kGreen);
        indicator.setAcceptEnabled(true);
    }
    for (int panel = 3; panel >= 1; --panel) {
        // With panels 1 and 2 green, an equal code greens panel 3 at panel 2; panel 1 then greens
        // panel 2, which already was.
        if (same && isGreen(indicator, panel)) {
            indicator.setPanelColor(panel + 1, kGreen);
        }
    }
    // Panel 1 is still red only for the first code of a run, so that code becomes the reference; a
    // different code later fails `same` and leaves the panels as they are.
    if (!isGreen(indicator, 1)) {
        indicator.setPanelColor(1, kGreen);
        state.learnedCode = code;
    }
}

void reset(AppState& state, Indicator& indicator) {
    state.learnedCode.clear();
    indicator.setAcceptEnabled(false);
    for (int panel = 1; panel <= kPanels; ++panel) {
        indicator.setPanelColor(panel, kRed);
    }
}

int received(const Indicator& indicator) {
    int green = 0;
    // Counts from panel 1 and stops at the first panel that is not green.
    while (green < kPanels && isGreen(indicator, green + 1)) {
        ++green;
    }
    return green;
}

namespace {

QString withoutMnemonic(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

QStringList othersWithCode(const CommandTable& table, int slot, const QString& code) {
    QStringList names;
    for (int k = 1; k <= table.commandCount(); ++k) {
        const Command& command = table.slot(k);
        // A slot with an empty name counts as deleted, and the slot being taught is not its own
        // conflict.
        if (k != slot && !command.name.isEmpty() && command.code == code) {
            names << QLatin1Char('"') + table.caption(k) + QLatin1Char('"');
        }
    }
    return names;
}

}  // namespace

Guidance guidance(const Progress& progress, const QString& code, const CommandTable& table,
                  int slot, const Messages& words) {
    using Id = Messages::Id;
    if (!progress.collecting) {
        // Before "start over" is pressed, only how to begin is said.
        return {
            words.text(Id::LearnHowTo).arg(withoutMnemonic(progress.restartCaption)).arg(kPanels)};
    }
    if (progress.received < kPanels) {
        const Id id = progress.ignoredOther ? Id::LearnOtherIgnored : Id::LearnReceived;
        return {words.text(id).arg(progress.received).arg(kPanels)};
    }
    Guidance said{
        words.text(Id::LearnComplete).arg(kPanels).arg(withoutMnemonic(progress.acceptCaption))};
    // Both warnings may be added, each on its own line.
    const QStringList others = othersWithCode(table, slot, code);
    if (!others.isEmpty()) {
        said.text += QLatin1Char('\n') +
                     words.text(Id::LearnCodeBound).arg(others.join(QStringLiteral(", ")));
        said.warns = true;
    }
    // A code longer than the command file keeps would be cut when stored.
    if (code.size() > CommandFile::Kept::kCode) {
        said.text +=
            QLatin1Char('\n') +
            words.text(Id::LearnCodeTooLong).arg(code.size()).arg(CommandFile::Kept::kCode);
        said.warns = true;
    }
    return said;
}

}  // namespace Learning
