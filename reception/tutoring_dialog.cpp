/*
 * Builds the learning dialog on fixed coordinates and ties it to Learning. The recognition pass
 * hands each code to learningStep(). Learning::step() then moves the run on through the Indicator
 * overrides at the end (the panel colours and the accept button), and showGuidance() rewrites the
 * help line after every step and every button. The shared state holds the learning flag, the
 * learned code and the command table, and each close runs FormClose() through done().
 */
#include "reception/tutoring_dialog.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "editor/dialog_placement_widget.h"

namespace {

constexpr int kWidth = 305;
constexpr int kPanelWidth = 49;
constexpr int kPanelHeight = 25;
// Panels sit 57 apart, so 49 wide leaves 8 pixels between two.
constexpr int kPanelStep = 57;
constexpr int kGuidanceTop = 64;
// Room for the longest guidance: the last step with both warnings.
constexpr int kGuidanceLines = 6;
constexpr int kButtonHeight = 27;

}  // namespace

TtutoringF::TtutoringF(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("TtutoringF"));
    setWindowTitle(QStringLiteral("Обучение ..."));
    // The height follows the font: with a line spacing of 16 the guidance takes 96, the buttons
    // start at 64 + 96 + 8 = 168 and the fixed height is 168 + 27 + 15 = 210.
    const int guidanceHeight = fontMetrics().lineSpacing() * kGuidanceLines;
    const int buttonTop = kGuidanceTop + guidanceHeight + 8;
    setFixedSize(kWidth, buttonTop + kButtonHeight + 15);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Индикатор приема посылок:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 8, kWidth - 24, 17);

    for (int i = 0; i < Learning::kPanels; ++i) {
        auto* panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("L%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setAutoFillBackground(true);
        panel->setGeometry(12 + i * kPanelStep, 32, kPanelWidth, kPanelHeight);
        panels_[i] = panel;
    }

    LabelHelp = new QLabel(this);
    LabelHelp->setObjectName(QStringLiteral("LabelHelp"));
    LabelHelp->setGeometry(12, kGuidanceTop, kWidth - 24, guidanceHeight);
    LabelHelp->setWordWrap(true);
    LabelHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto button = [this, buttonTop](const char* name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, buttonTop, 89, kButtonHeight);
        // No button becomes the default one, so Enter presses none of them.
        b->setAutoDefault(false);
        return b;
    };
    // At 12, 108 and 204 with width 89, the last button ends at 293, 12 short of kWidth.
    Button1 = button("Button1", QStringLiteral("Заново"), 12);
    Button2 = button("Button2", QStringLiteral("Принять"), 108);
    Button3 = button("Button3", QStringLiteral("Удалить"), 204);
    connect(Button1, &QPushButton::clicked, this, &TtutoringF::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TtutoringF::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TtutoringF::Button3Click);

    // The state a first opening finds: all red, nothing to accept or erase. The
    // shared learning flags are the program's, not touched before the first close.
    for (int panel = 1; panel <= Learning::kPanels; ++panel) {
        setPanelColor(panel, Learning::kRed);
    }
    Button2->setEnabled(false);
    Button3->setEnabled(false);
}

// slot_ must be set before showGuidance(), which names the slot; placement comes before exec(),
// which blocks until the dialog closes.
int TtutoringF::NtutClick(const QWidget& mainWindow, int slot) {
    slot_ = slot;
    showGuidance();
    DialogPlacement::placeOver(*this, mainWindow);
    return exec();
}

void TtutoringF::learningStep(const QString& code) {
    // A step that added no panel, left the run unfinished and brought a code other than the
    // learned one means another button was pressed: with 2 received and a foreign code, the count
    // stays 2 and the guidance warns.
    const int before = Learning::received(*this);
    Learning::step(code, state_, *this);
    const int after = Learning::received(*this);
    showGuidance(after == before && after < Learning::kPanels && code != state_.learnedCode);
}

void TtutoringF::showGuidance(bool ignoredOther) {
    const Learning::Progress progress{state_.learning(), Learning::received(*this), ignoredOther,
                                      Button1->text(), Button2->text()};
    const Learning::Guidance said =
        Learning::guidance(progress, state_.learnedCode, state_.table, slot_, state_.messages);
    LabelHelp->setText(said.text);
    QPalette palette = LabelHelp->palette();
    // Without a warning the colour goes back to the dialog's own, undoing an earlier dark red.
    palette.setColor(QPalette::WindowText, said.warns
                                               ? QColor(Qt::darkRed)
                                               : this->palette().color(QPalette::WindowText));
    LabelHelp->setPalette(palette);
}

void TtutoringF::tableReplaced() {
    // A hidden dialog has nothing to close; reject() runs through done(), which ends the run.
    if (isVisible()) {
        reject();
    }
}

void TtutoringF::Button1Click() {
    // Erasing is offered once a run has started; FormClose() takes it back.
    Button3->setEnabled(true);
    Learning::reset(state_, *this);
    state_.setLearning(true);
    showGuidance();
}

void TtutoringF::Button2Click() {
    // A slot outside 1 to kSlots - 1 stores nothing, yet the dialog still closes as accepted.
    if (slot_ >= 1 && slot_ < CommandTable::kSlots) {
        state_.table.slot(slot_).code = state_.learnedCode;
        state_.changed = true;
    }
    accept();
}

void TtutoringF::Button3Click() {
    if (slot_ >= 1 && slot_ < CommandTable::kSlots) {
        state_.table.slot(slot_).code.clear();
        state_.changed = true;
    }
    accept();
}

void TtutoringF::FormClose() {
    Button3->setEnabled(false);
    Learning::reset(state_, *this);
    state_.setLearning(false);
}

void TtutoringF::done(int result) {
    // The run is reset and learning switched off before exec() returns, whichever way the dialog
    // was closed.
    FormClose();
    QDialog::done(result);
}

std::uint32_t TtutoringF::panelColor(int panel) const {
    // The mask drops the alpha byte that rgb() carries, leaving 0xRRGGBB; at() throws for a panel
    // outside 1 to kPanels.
    return panels_.at(panel - 1)->palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
}

void TtutoringF::setPanelColor(int panel, std::uint32_t rgb) {
    QFrame* frame = panels_.at(panel - 1);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(rgb));
    frame->setPalette(palette);
}

void TtutoringF::setAcceptEnabled(bool enabled) {
    Button2->setEnabled(enabled);
}
