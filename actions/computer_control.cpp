/*
 * Runs "Shutdown" and "Reboot" through two countdowns. run() re-arms or cancels the pressed
 * command's countdown and stops the other, cancel() and cancelRunning() only cancel, and the
 * ...AtZero() hooks send the power request to the platform. Failures, an unreadable pause or a
 * refused request, go to the error reporter as text taken from the settings and messages.
 */
#include "actions/computer_control.h"

#include <utility>

#include "core/number_text.h"
#include "core/vocabulary.h"

ComputerControl::ComputerControl(const AppState& state, Platform& platform, ErrorReporter& errors,
                                 Countdown& shutdown, Countdown& reboot,
                                 std::function<void()> closeTimerAndHint)
    : state_(state),
      platform_(platform),
      errors_(errors),
      shutdown_(shutdown),
      reboot_(reboot),
      closeTimerAndHint_(std::move(closeTimerAndHint)) {}

void ComputerControl::shutdownAtZero() {
    act(shutdown_, &Platform::powerOff, Messages::Id::ShutdownRefused,
        Messages::Id::ShutdownUnanswered);
}

void ComputerControl::rebootAtZero() {
    act(reboot_, &Platform::reboot, Messages::Id::RestartRefused, Messages::Id::RestartUnanswered);
}

void ComputerControl::run(const Command& command) {
    if (command.runAction == Vocabulary::kShutdown) {
        start(shutdown_, reboot_);
    } else if (command.runAction == Vocabulary::kReboot) {
        start(reboot_, shutdown_);
    }
}

void ComputerControl::cancel(const Command& command) {
    if (command.runAction == Vocabulary::kShutdown) {
        shutdown_.cancelRunning();
    } else if (command.runAction == Vocabulary::kReboot) {
        reboot_.cancelRunning();
    }
}

bool ComputerControl::cancelRunning() {
    // Both are cancelled before combining: with || written inline, a running shutdown would leave
    // a running reboot uncancelled.
    const bool shutdown = shutdown_.cancelRunning();
    const bool reboot = reboot_.cancelRunning();
    return shutdown || reboot;
}

// A pause that is no whole number is reported and nothing counts: a count that never
// got its seconds must not end in a power action.
void ComputerControl::start(Countdown& own, Countdown& other) {
    // When the window shows, armOrCancel cancels the count and turns the tick off again, so the
    // steps below only reset the seconds and stop the other countdown.
    own.armOrCancel();
    const std::optional<int> seconds = NumberText::toInt(state_.settings.pauseReboot);
    if (!seconds) {
        own.disarm();
        errors_.report(NumberText::invalidIntegerMessage(state_.settings.pauseReboot));
        return;
    }
    // Example: pauseReboot "10" shows 10 down to 1, one number per second; "0" or "-3" count as 1.
    own.setSeconds(*seconds);
    other.stop();
    if (closeTimerAndHint_) {
        closeTimerAndHint_();
    }
}

void ComputerControl::act(Countdown& countdown, bool (Platform::*request)(), Messages::Id refused,
                          Messages::Id unanswered) {
    // A granted request returns with the window still showing the action word alone.
    if ((platform_.*request)()) {
        return;
    }
    countdown.close();
    // powerUnanswered chooses between the two messages; a non-empty reason is appended after ": ".
    const QString failure =
        state_.messages.text(platform_.powerUnanswered() ? unanswered : refused);
    const QString reason = platform_.powerFailure();
    errors_.report(reason.isEmpty() ? failure : failure + QStringLiteral(": ") + reason);
}
