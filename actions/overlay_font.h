#pragma once

#include <QString>
#include <cstdint>

#include "core/settings_record.h"

// The font of the on-screen windows' labels (hint, countdowns, timer), as the
// settings name it.
struct OverlayFont {
    enum class Style { Unchanged, Bold, Italic };

    QString family;
    int pointSize = 0;
    std::uint32_t colorValue = 0;  // Windows RGB: red in the low byte
    Style style = Style::Unchanged;

    // The sizes a window on the screen can hold, and the one for a size that is no number.
    static constexpr int kSmallestSize = 6;
    static constexpr int kLargestSize = 48;
    static constexpr int kDefaultSize = 18;

    // The point size a settings text names: a whole number within the sizes above as
    // it is, one beyond them brought to the nearer end, any other text the default.
    static int usableSize(const QString& text);
    // Whether the text names a usable size as it is (else the caller says which it uses).
    static bool sizeFits(const QString& text);

    // "fsBold" gives bold alone, "fsItalic" italic alone; any other style text
    // leaves each label's style as it is. The size is usableSize() of fontSize.
    static OverlayFont fromSettings(const SettingsRecord& settings);

    int red() const { return int(colorValue & 0xFF); }
    int green() const { return int((colorValue >> 8) & 0xFF); }
    int blue() const { return int((colorValue >> 16) & 0xFF); }
};
