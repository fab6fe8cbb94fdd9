/*
 * Turns a remote's bursts into the moments at which commands run, keeping at most one press, the
 * button that is down. burst() either extends that press when the same code repeats, or ends it
 * and starts a new one. elapse() lets time pass without bursts: it fires a reached long press and
 * ends a press whose repeat window has run out. nextDeadline() tells the caller when elapse() next
 * has something to decide. Steps are appended in the order they happen, so a long press comes
 * before the release it precedes, and a release comes before the next Pressed.
 */
#include "reception/held_button.h"

#include <algorithm>

#include "core/vocabulary.h"

HeldButton::HeldButton() : timing_(Timing()) {}

HeldButton::Choice HeldButton::choiceOf(const QString& stored) {
    if (stored == Vocabulary::kHeldRepeat) {
        return Choice::Repeat;
    }
    if (stored == Vocabulary::kHeldLongPress) {
        return Choice::LongPress;
    }
    return Choice::Once;
}

bool HeldButton::runs(Choice choice, Moment moment, bool codeHasLongPress) {
    switch (choice) {
        case Choice::Once:
            // When the code has a long-press command, "once" waits for a short release, so holding
            // the button runs only the long-press command.
            return moment == (codeHasLongPress ? Moment::ShortReleased : Moment::Pressed);
        case Choice::Repeat:
            return moment == Moment::Pressed || moment == Moment::Repeated;
        case Choice::LongPress:
            return moment == Moment::HeldLong;
    }
    return false;
}

bool HeldButton::repeatsLast(const QString& code, qint64 at) const {
    return press_ && press_->code == code && at - press_->lastEnd <= timing_.repeatWindowMs;
}

QList<HeldButton::Step> HeldButton::burst(const QString& code, qint64 at, qint64 endAt, bool repeat,
                                          bool codeHasLongPress) {
    QList<Step> steps;
    if (repeat && press_ && press_->code == code) {
        Press& press = *press_;
        // max keeps the held time from moving back if a burst reports an earlier end.
        press.lastEnd = std::max(press.lastEnd, endAt);
        // With repeatDelay 2, repeats 1 and 2 run nothing and the third repeat gives the first
        // Repeated.
        if (++press.repeats > timing_.repeatDelay) {
            steps << Step{code, Moment::Repeated, press.hasLongPress};
        }
        addLongPress(steps, at);
        return steps;
    }
    // A repeat of another button (its first burst was lost) begins a press as well.
    addLongPress(steps, at);
    release(steps);
    press_ = Press{code, at, endAt, 0, codeHasLongPress, false};
    steps << Step{code, Moment::Pressed, codeHasLongPress};
    return steps;
}

QList<HeldButton::Step> HeldButton::elapse(qint64 now) {
    QList<Step> steps;
    addLongPress(steps, now);
    // Strictly greater, matching the <= of repeatsLast: a burst that ended exactly repeatWindowMs
    // ago still holds the button.
    if (press_ && now - press_->lastEnd > timing_.repeatWindowMs) {
        release(steps);
    }
    return steps;
}

std::optional<qint64> HeldButton::nextDeadline() const {
    if (!press_) {
        return std::nullopt;
    }
    // The first millisecond at which elapse() ends the press: lastEnd 1000 and a window of 250
    // give 1251.
    const qint64 released = press_->lastEnd + timing_.repeatWindowMs + 1;
    if (press_->hasLongPress && !press_->longRan) {
        return std::min(released, press_->start + timing_.longLengthMs);
    }
    return released;
}

bool HeldButton::heldLongAt(const Press& press, qint64 now) const {
    const qint64 longAt = press.start + timing_.longLengthMs;
    // The button must still count as held at longAt. With start 0, long 600 and window 250, a
    // lastEnd of 400 holds to 650 and is long from 600; a lastEnd of 300 holds only to 550 and is
    // never long.
    return now >= longAt && press.lastEnd + timing_.repeatWindowMs >= longAt;
}

void HeldButton::addLongPress(QList<Step>& steps, qint64 now) {
    if (press_ && press_->hasLongPress && !press_->longRan && heldLongAt(*press_, now)) {
        press_->longRan = true;
        steps << Step{press_->code, Moment::HeldLong, true};
    }
}

void HeldButton::release(QList<Step>& steps) {
    if (press_ && press_->hasLongPress && !press_->longRan) {
        // Only a code with a long-press command reports a short release, and only if its long
        // press did not run.
        steps << Step{press_->code, Moment::ShortReleased, true};
    }
    press_.reset();
}
