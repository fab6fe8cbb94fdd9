#pragma once

#include <QList>

#include "actions/overlay_font.h"

class QWidget;

// The on-screen windows among the windows given. Each countdown and timer window is
// sized to its word followed by " 9999" and put at the bottom right of the screen,
// 10 pixels from the right edge and 50 above the bottom. Other windows are passed
// over.
namespace OverlayWindows {

// Gives them and the hint among them the overlay font, then sizes and places them.
void apply(const OverlayFont& font, const QList<QWidget*>& windows);

// Sizes and places them again after a language file replaced their words, so a
// longer word still leaves room for the seconds.
void fitToWords(const QList<QWidget*>& windows);

}  // namespace OverlayWindows
