#include "core/window_grip.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace WindowGrip {

namespace {

// The range of top-left corners that keeps the grip on one screen, in 64 bits: a
// stored position may lie near the ends of an int.
struct Range {
    qint64 left, right, top, bottom;

    bool holds(qint64 x, qint64 y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
    qint64 clampX(qint64 x) const { return std::clamp(x, left, std::max(left, right)); }
    qint64 clampY(qint64 y) const { return std::clamp(y, top, std::max(top, bottom)); }
};

Range rangeOn(const QRect& screen, QSize size) {
    const qint64 gripWidth = std::min<qint64>({kWidth, std::max(size.width(), 1), screen.width()});
    const qint64 gripHeight =
        std::min<qint64>({kHeight, std::max(size.height(), 1), screen.height()});
    const qint64 screenRight = qint64(screen.x()) + screen.width();
    const qint64 screenBottom = qint64(screen.y()) + screen.height();
    // At least the grip's width of the top strip on the screen, left or right of the
    // window; the strip's whole height on it.
    return {qint64(screen.x()) - std::max(size.width(), 1) + gripWidth, screenRight - gripWidth,
            screen.y(), screenBottom - gripHeight};
}

}  // namespace

QPoint kept(QPoint topLeft, QSize size, const QList<QRect>& screens) {
    const qint64 x = topLeft.x();
    const qint64 y = topLeft.y();
    qint64 shortest = std::numeric_limits<qint64>::max();
    QPoint best = topLeft;
    for (const QRect& screen : screens) {
        if (screen.isEmpty()) {
            continue;
        }
        const Range range = rangeOn(screen, size);
        if (range.holds(x, y)) {
            return topLeft;
        }
        const qint64 toX = range.clampX(x);
        const qint64 toY = range.clampY(y);
        const qint64 move = std::abs(toX - x) + std::abs(toY - y);
        if (move < shortest) {
            shortest = move;
            best = QPoint(int(toX), int(toY));
        }
    }
    return best;
}

}  // namespace WindowGrip
