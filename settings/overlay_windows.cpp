/*
 * Hands the overlay font, or a new fit to their words, to the on-screen windows among any list of
 * widgets. The hint and word windows are picked out by type with qobject_cast, and every other
 * widget is passed over.
 */
#include "settings/overlay_windows.h"

#include "actions/countdown_windows.h"
#include "actions/hint_window.h"

namespace OverlayWindows {

void apply(const OverlayFont& font, const QList<QWidget*>& windows) {
    for (QWidget* window : windows) {
        if (auto* hint = qobject_cast<THintF*>(window)) {
            hint->applyOverlayFont(font);
        } else if (auto* words = qobject_cast<TWordWindow*>(window)) {
            words->applyOverlayFont(font);
        }
    }
}

void fitToWords(const QList<QWidget*>& windows) {
    for (QWidget* window : windows) {
        if (auto* words = qobject_cast<TWordWindow*>(window)) {
            words->fitToWord();
        }
    }
}

}  // namespace OverlayWindows
