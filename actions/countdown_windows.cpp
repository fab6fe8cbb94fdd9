/*
 * Builds the overlay windows for the shutdown and reboot countdowns and for the timer. TWordWindow
 * looks up its three labels by name, keeps the word in a hidden label, sizes and places itself
 * from a hidden sizing label, and serves as the display a countdown writes to. TCountdownF owns a
 * Countdown wired to its two interval timers and to clicks on the window; TShutDownF and TRebootF
 * only supply label names and words. TTimerF creates its two timers without connecting them.
 */
#include "actions/countdown_windows.h"

#include <QLabel>
#include <QMouseEvent>
#include <utility>

#include "actions/countdown_placement.h"
#include "actions/hint_window.h"
#include "actions/overlay_window.h"
#include "actions/overlay_words.h"

TWordWindow::TWordWindow(const Names& names, const QString& word, QWidget* parent)
    : QWidget(parent, OverlayWindow::flags()) {
    setObjectName(QLatin1String(names.form));
    OverlayWindow::prepare(this);
    // All three labels are looked up by the names in `names`, at the design font height; only the
    // big label stays visible.
    big_ = OverlayWindow::designLabel(this, names.big, names.designPixels);
    word_ = OverlayWindow::designLabel(this, names.word, names.designPixels);
    sizing_ = OverlayWindow::designLabel(this, names.sizing, names.designPixels);
    word_->hide();
    sizing_->hide();
    big_->setText(word);
    setWord(word);
}

void TWordWindow::hideWindow() {
    hide();
}

void TWordWindow::showWindow() {
    // The window's mask follows the big label's current text before it shows, and raise() puts the
    // window in front.
    OverlayWindow::cutMask(this, big_);
    show();
    raise();
}

void TWordWindow::setText(const QString& text) {
    big_->setText(text);
    big_->adjustSize();
    // A hidden window gets its mask in showWindow, so the mask is cut here only while the window
    // is visible.
    if (isVisible()) {
        OverlayWindow::cutMask(this, big_);
    }
}

QString TWordWindow::word() const {
    return word_->text();
}

void TWordWindow::setWord(const QString& word) {
    word_->setText(word);
    fitToWord();
}

void TWordWindow::applyOverlayFont(const OverlayFont& font) {
    ::applyOverlayFont(big_, font);
    ::applyOverlayFont(sizing_, font);
    big_->adjustSize();
    fitToWord();
}

void TWordWindow::fitToWord() {
    sizing_->setText(CountdownPlacement::sizingText(word_->text()));
    sizing_->adjustSize();
    const QRect screen = OverlayWindow::screenRect();
    // The placement is computed from the screen's size and then moved by the screen's top-left
    // corner, so a screen that does not start at 0,0 still gets the right place.
    const QRect place = CountdownPlacement::geometry(sizing_->size(), screen.size());
    setGeometry(place.translated(screen.topLeft()));
}

TCountdownF::TCountdownF(const Names& names, const QString& word, Waiter& waiter,
                         Countdown::Hooks hooks, QWidget* parent)
    : TWordWindow(names, word, parent) {
    Timer1 = new IntervalTimer(1000, this);
    Timer2 = new IntervalTimer(3000, this);
    // The timers are children of the window; the countdown holds references to them and to this
    // window as its display.
    countdown_ = std::make_unique<Countdown>(*this, *Timer1, *Timer2, waiter, std::move(hooks));
    // With this window as context, both connections end when the window is destroyed.
    connect(Timer1, &IntervalTimer::timeout, this, [this] { countdown_->Timer1Timer(); });
    connect(Timer2, &IntervalTimer::timeout, this, [this] { countdown_->Timer2Timer(); });
}

void TCountdownF::mousePressEvent(QMouseEvent* event) {
    // Accepted, so the press goes no further than this window.
    event->accept();
    countdown_->clicked();
}

// The names are form, big label, word label and sizing label, then the design pixels, in the order
// of Names.
TShutDownF::TShutDownF(Waiter& waiter, Countdown::Hooks hooks, QWidget* parent)
    : TCountdownF({"TShutDownF", "LabelShutDown", "LabelShutDownCount", "LabelShutDownLNG", 24},
                  OverlayWords::kShutdown, waiter, std::move(hooks), parent) {}

TRebootF::TRebootF(Waiter& waiter, Countdown::Hooks hooks, QWidget* parent)
    : TCountdownF({"TRebootF", "LabelReboot", "LabelRebootCount", "LabelRebootLNG", 24},
                  OverlayWords::kReboot, waiter, std::move(hooks), parent) {}

TTimerF::TTimerF(QWidget* parent)
    : TWordWindow({"TTimerF", "Label1", "TimerFLabelTimer", "LabelWH", 35}, OverlayWords::kTimer,
                  parent) {
    // Nothing is connected here: the timer action drives both timers.
    Timer1 = new IntervalTimer(60000, this);
    Timer2 = new IntervalTimer(5000, this);
}
