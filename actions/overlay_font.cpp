/*
 * Turns the settings' font texts into an OverlayFont, clamping the parsed size and mapping the
 * style texts to Style values.
 */
#include "actions/overlay_font.h"

#include <algorithm>

#include "core/number_text.h"

int OverlayFont::usableSize(const QString& text) {
    const std::optional<int> size = NumberText::toInt(text);
    // For example, "3" gives 6, "72" gives 48 and "abc" gives the default 18.
    return size ? std::clamp(*size, kSmallestSize, kLargestSize) : kDefaultSize;
}

bool OverlayFont::sizeFits(const QString& text) {
    const std::optional<int> size = NumberText::toInt(text);
    // "3" parses but clamps to 6, so it does not fit.
    return size && *size == usableSize(text);
}

OverlayFont OverlayFont::fromSettings(const SettingsRecord& settings) {
    OverlayFont font;
    font.family = settings.fontName;
    font.pointSize = usableSize(settings.fontSize);
    font.colorValue = settings.fontColorValue;
    // Any other style text keeps the member's Unchanged default.
    if (settings.fontStyle == QLatin1String("fsBold")) {
        font.style = Style::Bold;
    } else if (settings.fontStyle == QLatin1String("fsItalic")) {
        font.style = Style::Italic;
    }
    return font;
}
