/*
 * Builds the default SettingsRecord and maps the sixteen overlay colour names to packed RGB values
 * and back, by linear search of a fixed table. languageForLocale picks the interface language from
 * the start of a locale name.
 */
#include "core/settings_record.h"

#include <array>

#include "core/vocabulary.h"

namespace {

struct NamedColor {
    const char* name;
    std::uint32_t value;
};

// Red in the low byte, green in the next, blue in the third: rgb(255, 0, 0) is 0x0000FF, rgb(0, 0,
// 255) is 0xFF0000.
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16);
}

constexpr std::array<NamedColor, 16> kColors = {{
    {"clBlack", rgb(0, 0, 0)},
    {"clMaroon", rgb(128, 0, 0)},
    {"clGreen", rgb(0, 128, 0)},
    {"clOlive", rgb(128, 128, 0)},
    {"clNavy", rgb(0, 0, 128)},
    {"clPurple", rgb(128, 0, 128)},
    {"clTeal", rgb(0, 128, 128)},
    {"clGray", rgb(128, 128, 128)},
    {"clSilver", rgb(192, 192, 192)},
    {"clRed", rgb(255, 0, 0)},
    {"clLime", rgb(0, 255, 0)},
    {"clYellow", rgb(255, 255, 0)},
    {"clBlue", rgb(0, 0, 255)},
    {"clFuchsia", rgb(255, 0, 255)},
    {"clAqua", rgb(0, 255, 255)},
    {"clWhite", rgb(255, 255, 255)},
}};

}  // namespace

// Fields not set here, such as loadFile and comDevice, stay empty strings.
SettingsRecord SettingsRecord::defaults(const QString& language) {
    SettingsRecord s;
    s.launchWithWindows = Vocabulary::kNo;
    s.loadMinimized = Vocabulary::kNo;
    s.language = language;
    s.comNumber = QStringLiteral("COM 1");
    s.comBaud = QStringLiteral("9600");
    s.comDataBits = QStringLiteral("8");
    s.comStopBits = QStringLiteral("1");
    s.playSounds = Vocabulary::kNo;
    s.showCommand = Vocabulary::kYes;
    s.fontName = QStringLiteral("MS Sans Serif");
    s.fontSize = QStringLiteral("18");
    s.fontColor = QStringLiteral("clRed");
    s.fontStyle = QStringLiteral("fsBold");
    s.showTimeCommand = QStringLiteral("3");
    s.pauseCommand = QStringLiteral("100");
    s.pauseReboot = QStringLiteral("999");
    s.typeSystem = QStringLiteral("Windows XP");
    s.timerStep = QStringLiteral("10");
    s.timerAmbit = QStringLiteral("120");
    s.stepMouse = QStringLiteral("15");
    s.stepMouseClick = QStringLiteral("3");
    s.repeatWindow = QStringLiteral("250");
    // Derived last from the name set above, so the name and the value agree.
    FontColors::valueOf(s.fontColor, s.fontColorValue);
    return s;
}

namespace FontColors {

// An exact, case-sensitive match; on no match the value is left untouched and false returned,
// which read uses to pass over a bad colour line.
bool valueOf(const QString& name, std::uint32_t& value) {
    for (const NamedColor& color : kColors) {
        if (name == QLatin1String(color.name)) {
            value = color.value;
            return true;
        }
    }
    return false;
}

// Each table entry has its own value, so the name found is unique; rgb(1, 2, 3) gives an empty
// string.
QString nameOf(std::uint32_t value) {
    for (const NamedColor& color : kColors) {
        if (color.value == value) {
            return QLatin1String(color.name);
        }
    }
    return QString();
}

}  // namespace FontColors

// Only the prefix is compared, case-sensitively: "ru_RU" gives Russian, "en_US" or an empty name
// English.
QString languageForLocale(const QString& localeName) {
    return localeName.startsWith(QLatin1String("ru")) ? QStringLiteral("Russian")
                                                      : QStringLiteral("English");
}
