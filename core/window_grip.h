#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window placed from stored values may stand: a grip of it, the top strip
// where the title bar is, must lie on one screen's available area, so that the user
// can take it with the mouse. A window that has its grip on a screen keeps its place,
// however much of it hangs off; one that has not moves the shortest way until it has,
// onto the screen that needs the shortest move. The place and size are the whole
// window's, frame included where it is known.
namespace WindowGrip {

inline constexpr int kWidth = 100;  // pixels of the top strip that must show
inline constexpr int kHeight = 30;  // about a title bar

// The position is taken apart from the size: a stored position may be so far off that
// a rectangle could not hold it.
QPoint kept(QPoint topLeft, QSize size, const QList<QRect>& screens);

}  // namespace WindowGrip
