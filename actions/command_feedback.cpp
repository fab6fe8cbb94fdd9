/*
 * Gives the feedback after a command: every call flashes the icon and, when sounds are on, plays
 * the command's sound, and then may show the command's text as a hint. afterMatch and beforeSwitch
 * differ only in which cases skip the hint, whether countdown windows close first, and the hint's
 * extra height. Both go through showHint, which hides any hint already shown before showing the
 * new one.
 */
#include "actions/command_feedback.h"

#include <utility>

#include "actions/hint_placement.h"
#include "core/number_text.h"
#include "core/vocabulary.h"

namespace {

// The close time used when showTimeCommand is not a whole number of seconds from 0 to 1000000.
constexpr int kHintDesignCloseMs = 3000;
constexpr int kHintDelayMs = 50;  // between hiding the old hint and showing the new one

// Commands whose own windows (countdowns, timer) must not be covered by a hint.
bool keepsOwnWindow(const QString& runAction) {
    return runAction == Vocabulary::kShutdown || runAction == Vocabulary::kReboot ||
           runAction == Vocabulary::kTimer;
}

}  // namespace

CommandFeedback::CommandFeedback(const AppState& state, Platform& platform, IconFlash& flash,
                                 HintDisplay& hint, Waiter& waiter,
                                 std::function<void()> closeCountdowns,
                                 std::function<bool()> powerCountdownRunning)
    : state_(state),
      platform_(platform),
      flash_(flash),
      hint_(hint),
      waiter_(waiter),
      closeCountdowns_(std::move(closeCountdowns)),
      powerCountdownRunning_(std::move(powerCountdownRunning)) {}

int CommandFeedback::hintCloseMs(const QString& showTimeCommand) {
    const std::optional<int> seconds = NumberText::toInt(showTimeCommand);
    // Example: "5" gives 5000 ms and "0" gives 0, so the hint stays; "-1", "2.5" or "abc" give
    // 3000. The upper bound keeps the product within int.
    if (!seconds || *seconds < 0 || *seconds > 1000000) {
        return kHintDesignCloseMs;
    }
    return *seconds * 1000;
}

void CommandFeedback::flashAndSound(const QString& soundFile) {
    flash_.flash();
    if (state_.settings.playSounds == Vocabulary::kYes) {
        platform_.playSound(soundFile);
    }
}

void CommandFeedback::showHint(const QString& statusText, int extraHeight) {
    // The old hint goes first and the 50 ms wait passes before the new text shows, so each command
    // starts a fresh hint with its own close time.
    hint_.hideHint();
    waiter_.wait(kHintDelayMs);
    hint_.showHint(statusText, extraHeight, hintCloseMs(state_.settings.showTimeCommand));
}

void CommandFeedback::afterMatch(int slot, const QString& statusText, const QString& soundFile) {
    // Flash and sound come before every check, so they are given even when no hint follows.
    flashAndSound(soundFile);
    // Slot 0 is the header and slots out of range hold no command; with showCommand off, a power
    // or timer command, or a running power count, the hint is skipped.
    if (slot <= 0 || slot >= CommandTable::kSlots ||
        state_.settings.showCommand != Vocabulary::kYes ||
        keepsOwnWindow(state_.table.slot(slot).runAction) ||
        (powerCountdownRunning_ && powerCountdownRunning_())) {
        return;
    }
    // Countdown windows close only when a hint will actually show; the callback may be empty.
    if (closeCountdowns_) {
        closeCountdowns_();
    }
    showHint(statusText, HintPlacement::kPassExtraHeight);
}

void CommandFeedback::beforeSwitch(const QString& statusText, const QString& soundFile) {
    flashAndSound(soundFile);
    if (state_.settings.showCommand == Vocabulary::kYes &&
        !(powerCountdownRunning_ && powerCountdownRunning_())) {
        showHint(statusText, HintPlacement::kSwitchExtraHeight);
    }
}
