/*
 * Wraps the executor and its command feedback in fakes so that a test sees, as one ordered list of
 * strings, everything a command makes them do. Desktop keeps a caption list beside the fake
 * platform's window map and can drop a window from both as soon as it is closed. ActionRig acts as
 * the executor's host, waiter and hint display, and its icon flash, countdown closer and action
 * handlers all append to `platform.calls`. A test builds a rig with slot 1's type and action,
 * adjusts fields, calls `executor.execute()`, then compares `calls`.
 */
#pragma once

#include <ostream>

#include "actions/executor.h"
#include "platform/fake/fake_platform.h"
#include "support/print_qt.h"

// A desktop whose windows vanish as they close (when asked to) and whose caption
// list is the windows it holds, in the order added.
struct Desktop : FakePlatform {
    // When true, a closed window leaves `windows` and `captions` straight after the base records
    // the call, so a pass over the desktop sees it vanish partway through.
    bool closesAtOnce = false;
    void add(const QString& caption, WindowId id) {
        windows.insert(caption, id);
        captions << caption;
    }
    void closeWindow(WindowId window) override {
        FakePlatform::closeWindow(window);
        if (closesAtOnce) {
            // The caption is looked up before the map entry is removed; swapping these two lines
            // would make `windows.key` search for a window that is already gone.
            captions.removeAll(windows.key(window));
            windows.remove(windows.key(window));
        }
    }
};

// The executor and the feedback with fakes around them; everything they ask for
// lands, in order, in the one call list of the fake desktop.
struct ActionRig : ExecutorHost, Waiter, HintDisplay {
    // Replaces an action's `run` with a line "kind runAction", so the test sees which handler the
    // executor picked without anything being done.
    template <class Action>
    struct Recorded : Action {
        QStringList& calls;
        const char* kind;
        Recorded(QStringList& c, const char* k) : calls(c), kind(k) {}
        void run(const Command& c) override { calls << QString(kind) + ' ' + c.runAction; }
    };
    // Also logs `cancel`, which the executor calls for PC control commands when the main window is
    // shown.
    struct RecordedComputer : Recorded<ComputerAction> {
        using Recorded::Recorded;
        void cancel(const Command& c) override { calls << "computer cancel " + c.runAction; }
    };

    AppState state;
    Desktop platform;
    // Aliases the desktop's list, so waits, hints, icon changes and recorded actions interleave
    // with platform calls in the order they happen.
    QStringList& calls = platform.calls;
    CollectingReporter errors;
    CaptionMemo memo;
    // `selectedSlot` returns this; slot 0 is the header row, where the executor runs nothing.
    int slot = 1;
    QString file;
    IntervalTimer timerIcon{100};
    IconFlash flash{timerIcon, [this](const QString& path) {
                        calls << (path == IconFlash::kActiveIcon ? "icon active" : "icon normal");
                    }};
    bool powerCountdown = false;  // a shutdown or reboot count runs
    CommandFeedback feedback{state,
                             platform,
                             flash,
                             *this,
                             *this,
                             [this] { calls << "closeCountdowns"; },
                             [this] { return powerCountdown; }};
    // Declared after `feedback` because it takes it by reference, and members are built in
    // declaration order.
    Executor executor{state, platform, errors, memo, feedback, *this, *this};

    int selectedSlot() const override { return slot; }
    // The leading space carries through to the hint, giving "showHint  Play|…" with two spaces.
    QString statusText() const override { return QStringLiteral(" Play"); }
    QString shownFile() const override { return file; }
    QString shownSound() const override { return QStringLiteral("click.wav"); }
    void refillCaptions() override {
        calls << "refillCaptions";
        // Logged before the memo refill, so "refillCaptions" comes before any window call that the
        // refill leads to.
        memo.refill(platform);
    }
    void commandFileLoaded() override { calls << "commandFileLoaded " + state.table.caption(0); }
    bool mayReplaceTable() override {
        calls << "mayReplaceTable";
        return true;
    }
    void wait(int ms) override { calls << QStringLiteral("wait %1").arg(ms); }
    void hideHint() override { calls << "hideHint"; }
    void showHint(const QString& text, int extraHeight, int closeMs) override {
        calls << QStringLiteral("showHint %1|%2|%3").arg(text).arg(extraHeight).arg(closeMs);
    }

    // Slot 1 holds the command; the program lives in the tray with sound and hint on.
    ActionRig(const QString& typeAction, const QString& runAction) {
        state.inTray = "yes";
        state.settings.playSounds = "yes";
        state.settings.showCommand = "yes";
        state.settings.showTimeCommand = "3";
        state.table.setHeader("TV remote");
        state.table.addCommand("Play");
        state.table.slot(1).typeAction = typeAction;
        state.table.slot(1).runAction = runAction;
        // Handlers are swapped after the executor exists, so its default handlers are replaced
        // before any test runs a command.
        executor.actions.computer = std::make_unique<RecordedComputer>(calls, "computer");
        executor.actions.volume = std::make_unique<Recorded<VolumeAction>>(calls, "volume");
        executor.actions.mouse = std::make_unique<Recorded<MouseAction>>(calls, "mouse");
        executor.actions.key = std::make_unique<Recorded<KeyAction>>(calls, "key");
        executor.actions.timer = std::make_unique<Recorded<TimerAction>>(calls, "timer");
    }
    // Returns a reference, so edits to it change what the next `execute()` runs.
    Command& command() { return state.table.slot(1); }
};
