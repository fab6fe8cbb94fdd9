#include "actions/mouse_control.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "core/number_text.h"
#include "core/vocabulary.h"

namespace {

const QString kContinuous = QStringLiteral("1");

using Direction = MouseControl::Direction;

// Where each movement and drag value puts the pointer, in steps.
const Direction kDirections[] = {
    {&Vocabulary::kMouseUp, 0, -1, false},       {&Vocabulary::kMouseDown, 0, 1, false},
    {&Vocabulary::kMouseLeft, -1, 0, false},     {&Vocabulary::kMouseRight, 1, 0, false},
    {&Vocabulary::kMouseLeftTop, -1, -1, false}, {&Vocabulary::kMouseLeftDown, -1, 1, false},
    {&Vocabulary::kMouseRightTop, 1, -1, false}, {&Vocabulary::kMouseRightDown, 1, 1, false},
    {&Vocabulary::kDragLeft, -1, 0, true},       {&Vocabulary::kDragRight, 1, 0, true},
    {&Vocabulary::kDragTop, 0, -1, true},        {&Vocabulary::kDragBottom, 0, 1, true},
};

// A position moved by an offset; a sum beyond int stops at its bounds instead of
// overflowing.
QPoint offsetBy(QPoint from, qint64 dx, qint64 dy) {
    const auto bounded = [](qint64 v) {
        return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    };
    return {bounded(from.x() + dx), bounded(from.y() + dy)};
}

const Direction* directionOf(const QString& runAction) {
    for (const Direction& d : kDirections) {
        if (runAction == *d.runAction) {
            return &d;
        }
    }
    return nullptr;
}

}  // namespace

MouseControl::MouseControl(const Wiring& wiring)
    : platform_(wiring.platform),
      settings_(wiring.settings),
      timer_(wiring.TimerMouseMove),
      clicks_(wiring.clicks),
      errors_(wiring.errors),
      configuredStep_(wiring.configuredStep),
      inTray_(wiring.inTray) {
    tick_ = QObject::connect(&timer_, &IntervalTimer::timeout, [this] { TimerMouseMoveTimer(); });
}

MouseControl::~MouseControl() {
    stop();
    QObject::disconnect(tick_);
}

// The tests run in this order; a value matches at most one of them.
void MouseControl::run(const Command& command) {
    const QString& action = command.runAction;
    const Direction* direction = directionOf(action);
    if (action == Vocabulary::kMoveMode) {
        toggleStepMode();
    } else if (direction && !direction->drag) {
        startOrStopMovement(*direction);
    } else if (direction && direction->drag) {
        startOrStopDrag(*direction);
    } else if (action == Vocabulary::kLeftClick) {
        clicks_.leftClick();
    } else if (action == Vocabulary::kLeftDoubleClick) {
        clicks_.leftDoubleClick();
    } else if (action == Vocabulary::kRightClick) {
        clicks_.rightClick();
    } else if (action == Vocabulary::kRightDoubleClick) {
        clicks_.rightDoubleClick();
    } else if (action == Vocabulary::kMouseOnPosition) {
        moveTo(command.mousePosX, command.mousePosY, QPoint());
    } else if (action == Vocabulary::kMouseOnWindowPosition) {
        moveToWindow(command);
    }
}

void MouseControl::toggleStepMode() {
    if (settings_.stepMouse == kContinuous) {
        settings_.stepMouse = configuredStep_;
    } else {
        settings_.stepMouse = kContinuous;
    }
}

// A movement command stops a running movement whatever its direction; a drag's
// held button is let go then too.
void MouseControl::startOrStopMovement(const Direction& direction) {
    if (moving()) {
        stop();
    } else {
        start(direction);
    }
}

void MouseControl::startOrStopDrag(const Direction& direction) {
    if (moving()) {
        timer_.setEnabled(false);
        direction_ = nullptr;
        releaseLeft();
    } else {
        start(direction);
    }
}

void MouseControl::start(const Direction& direction) {
    direction_ = &direction;
    lastSeen_.reset();
    ticksUnmoved_ = 0;
    timer_.setEnabled(true);
}

void MouseControl::stop() {
    timer_.setEnabled(false);
    direction_ = nullptr;
    if (leftHeld_) {
        releaseLeft();
    }
}

void MouseControl::releaseLeft() {
    leftHeld_ = false;
    platform_.mouseUp(Platform::MouseButton::Left);
}

// Positions are whole numbers; the first one that is not is reported and nothing moves.
void MouseControl::moveTo(const QString& xText, const QString& yText, QPoint origin) {
    const std::optional<int> x = NumberText::toInt(xText);
    const std::optional<int> y = x ? NumberText::toInt(yText) : std::nullopt;
    if (!x || !y) {
        errors_.report(NumberText::invalidIntegerMessage(x ? yText : xText));
        return;
    }
    clicks_.cursorPoint = offsetBy(origin, *x, *y);
    platform_.setCursorPos(clicks_.cursorPoint);
}

// Relative to the window's top-left corner; a caption no window has moves nothing.
void MouseControl::moveToWindow(const Command& command) {
    const Platform::WindowId window = platform_.findWindow(command.windowHandle);
    if (window == 0) {
        return;
    }
    moveTo(command.mousePosX, command.mousePosY, platform_.windowRect(window).topLeft());
}

// One step of a running movement, in the direction of the command that started it.
// A step that is no whole number stops the movement and is reported once.
void MouseControl::TimerMouseMoveTimer() {
    if (!direction_ || (inTray_ && !inTray_())) {
        stop();
        return;
    }
    const std::optional<int> step = NumberText::toInt(settings_.stepMouse);
    if (!step) {
        stop();
        errors_.report(NumberText::invalidIntegerMessage(settings_.stepMouse));
        return;
    }
    const QPoint here = platform_.cursorPos();
    clicks_.cursorPoint = here;
    const bool continuous = settings_.stepMouse == kContinuous;
    if (continuous && reachedEdge(here)) {
        // A plain movement is over; a drag keeps its button held, so the next movement
        // or drag command drops what it carries where the user sees it.
        timer_.setEnabled(false);
        if (!direction_->drag) {
            direction_ = nullptr;
        }
        return;
    }
    if (direction_->drag) {
        leftHeld_ = true;
        platform_.mouseDown(Platform::MouseButton::Left);
    }
    platform_.setCursorPos(
        offsetBy(here, qint64(direction_->dx) * *step, qint64(direction_->dy) * *step));
    if (!continuous) {
        timer_.setEnabled(false);
        direction_ = nullptr;
        releaseLeft();
    }
}

// The pointer stands where the previous ticks left it although each asked it on:
// the screen ends there. Several ticks, so that one reading taken before the
// display server has carried out the last move does not end the movement.
bool MouseControl::reachedEdge(QPoint here) {
    ticksUnmoved_ = lastSeen_ == here ? ticksUnmoved_ + 1 : 0;
    lastSeen_ = here;
    return ticksUnmoved_ >= kTicksAtEdge;
}
