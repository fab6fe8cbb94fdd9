#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>

// Top-level windows of the desktop, named by their window handle (0: none).
namespace WinWindows {

using Id = std::uint64_t;

// The first top-level window in Z order whose caption is exactly `caption`, letter
// case included (FindWindowW itself ignores case), shown or not; 0 when none.
Id find(const QString& caption);
// Captions of the visible top-level windows in Z order, top first, each cut to
// `WindowCaptions::kLimit` characters; windows without a caption are left out.
QStringList visibleCaptions();

// Asks the window to close (WM_CLOSE), as its close button does.
void close(Id window);
void minimize(Id window);
// Shows the window maximised and active; a minimised window comes back.
void maximize(Id window);
// Makes the window the foreground, topmost one; a minimised window stays minimised.
void raise(Id window);
// The window's rectangle on the screen, frame included; empty when it does not exist.
QRect rect(Id window);

}  // namespace WinWindows
