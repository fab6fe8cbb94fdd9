#include "actions/countdown.h"

#include <QObject>
#include <utility>

namespace {

constexpr int kShowDelayMs = 50;  // between hiding the window and showing it again

}  // namespace

Countdown::Countdown(WordDisplay& display, IntervalTimer& tick, IntervalTimer& notice,
                     Waiter& waiter, Hooks hooks)
    : display_(display), tick_(tick), notice_(notice), waiter_(waiter), hooks_(std::move(hooks)) {}

void Countdown::hide() {
    active_ = false;
    display_.hideWindow();
}

void Countdown::show() {
    display_.showWindow();
    active_ = true;
}

void Countdown::armOrCancel() {
    tick_.setEnabled(true);
    if (active_) {
        cancel();
    }
}

// A second cancel during the notice shows the cancel word for 3 seconds more.
void Countdown::cancel() {
    hide();
    waiter_.wait(kShowDelayMs);
    display_.setText(hooks_.cancelWord ? hooks_.cancelWord() : QString());
    tick_.setEnabled(false);
    notice_.setEnabled(false);
    notice_.setEnabled(true);
    show();
}

void Countdown::setSeconds(int seconds) {
    seconds_ = qMax(1, seconds);
}

void Countdown::stop() {
    tick_.setEnabled(false);
    hide();
}

void Countdown::close() {
    hide();
}

bool Countdown::cancelRunning() {
    if (!running()) {
        return false;
    }
    cancel();
    return true;
}

void Countdown::clicked() {
    if (!cancelRunning() && notice_.enabled()) {
        Timer2Timer();
    }
}

// Each number shows for a whole second, the last one too: the action follows at
// the tick after "1".
void Countdown::Timer1Timer() {
    hide();
    if (seconds_ > 0) {
        display_.setText(display_.word() + QLatin1Char(' ') + QString::number(seconds_));
        --seconds_;
        waiter_.wait(kShowDelayMs);
        show();
        return;
    }
    tick_.setEnabled(false);
    display_.setText(display_.word());
    waiter_.wait(kShowDelayMs);
    show();
    if (hooks_.atZero) {
        hooks_.atZero();
    }
}

void Countdown::Timer2Timer() {
    notice_.setEnabled(false);
    display_.setText(display_.word());
    hide();
}
