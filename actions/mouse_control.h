#pragma once

#include <QMetaObject>
#include <QString>
#include <functional>
#include <optional>

#include "actions/mouse_action.h"
#include "actions/pointer_clicks.h"
#include "core/error_reporter.h"
#include "core/interval_timer.h"
#include "core/settings_record.h"
#include "platform/platform.h"

// "Mouse control": clicks and positioning happen at once; movements and drags run
// on the movement timer (TimerMouseMove, 1 ms). The step in pixels is the settings'
// stepMouse: "1" moves continuously, one pixel per tick, until a movement or drag
// command comes again; any other value is step mode, one step per command ending
// with a left-button release. A movement keeps the direction of the command that
// started it, whatever is selected meanwhile. It also ends when the program leaves
// the tray (the remote no longer steers it) and at the screen's edge; a drag that
// reaches the edge keeps its button held until the next movement or drag command.
class MouseControl : public MouseAction {
  public:
    struct Wiring {
        Platform& platform;
        SettingsRecord& settings;
        IntervalTimer& TimerMouseMove;
        PointerClicks& clicks;
        ErrorReporter& errors;
        // Whether the program lives in the tray now.
        std::function<bool()> inTray;
        // The step that "Move: continuously/on step" restores when it leaves continuous
        // mode: the step the user configured, which the settings dialog's OK may change.
        const QString& configuredStep;
    };
    explicit MouseControl(const Wiring& wiring);
    ~MouseControl() override;

    void run(const Command& command) override;
    void TimerMouseMoveTimer();

    // Ends a running movement; a left button that a drag holds is released. For the
    // end of the program, leaving the tray, and the loss or closing of the port.
    void stop();
    // A movement or drag runs: ticking, or a drag held at the screen's edge.
    bool moving() const { return direction_ != nullptr; }

    struct Direction {
        const QString* runAction;  // a stored value of the mouse list
        int dx, dy;
        bool drag;  // the left button is pressed before the move
    };
    // Ticks in a row in which the pointer did not move although asked to: it stands
    // at the screen's edge in the direction of travel.
    static constexpr int kTicksAtEdge = 3;

  private:
    void toggleStepMode();
    void startOrStopMovement(const Direction& direction);
    void startOrStopDrag(const Direction& direction);
    void start(const Direction& direction);
    bool reachedEdge(QPoint here);
    void moveTo(const QString& xText, const QString& yText, QPoint origin);
    void moveToWindow(const Command& command);
    void releaseLeft();

    Platform& platform_;
    SettingsRecord& settings_;
    IntervalTimer& timer_;
    PointerClicks& clicks_;
    ErrorReporter& errors_;
    const QString& configuredStep_;
    std::function<bool()> inTray_;
    QMetaObject::Connection tick_;
    const Direction* direction_ = nullptr;  // of the command that started the movement
    std::optional<QPoint> lastSeen_;        // the pointer at the previous tick
    int ticksUnmoved_ = 0;
    bool leftHeld_ = false;  // a drag has pressed the left button and not released it
};
