#pragma once

#include <functional>

#include "actions/computer_action.h"
#include "actions/countdown.h"
#include "core/app_state.h"
#include "core/error_reporter.h"
#include "platform/platform.h"

// "Shutdown" and "Reboot": each starts its own countdown of pauseReboot seconds,
// cancels it when pressed again while it shows, and stops the other one. The
// countdowns' owner gives each countdown the matching ...AtZero() as its hook.
class ComputerControl : public ComputerAction {
  public:
    // `closeTimerAndHint` closes the timer window (which arms or disarms the timer
    // with the minutes it shows) and the command hint, so that the countdown is not
    // covered.
    ComputerControl(const AppState& state, Platform& platform, ErrorReporter& errors,
                    Countdown& shutdown, Countdown& reboot,
                    std::function<void()> closeTimerAndHint);

    void run(const Command& command) override;
    // Cancels the command's countdown if it runs; starts nothing.
    void cancel(const Command& command) override;
    // Cancels whichever countdown runs; false when none does.
    bool cancelRunning();

    // The countdowns at zero: the power request.
    void shutdownAtZero();
    void rebootAtZero();

  private:
    void start(Countdown& own, Countdown& other);
    // At zero. typeSystem chooses only how a Windows backend asks its system to shut
    // down (its flags and privilege); here the request goes to the platform as is.
    // A refusal is reported with the system's reason and the window is hidden; a
    // request the system left unanswered is reported as one that may still happen.
    void act(Countdown& countdown, bool (Platform::*request)(), Messages::Id refused,
             Messages::Id unanswered);

    const AppState& state_;
    Platform& platform_;
    ErrorReporter& errors_;
    Countdown& shutdown_;
    Countdown& reboot_;
    std::function<void()> closeTimerAndHint_;
};
