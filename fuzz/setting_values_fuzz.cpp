// Any texts as the settings that become numbers: the serial port's fields, the
// receiver's device name, the overlay font and its colour. A conversion either fails
// or gives exactly the number the text spells.
#include <QStringList>
#include <algorithm>
#include <limits>

#include "actions/overlay_font.h"
#include "core/number_text.h"
#include "core/port_settings.h"
#include "fuzz_input.h"
#include "reception/receiver_device.h"

namespace {

// The rule of a whole number, written out independently: blanks, a sign, digits,
// and the value within an int.
std::optional<int> spelledNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) {
        ++i;
    }
    const bool negative = i < text.size() && text[i] == QLatin1Char('-');
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        ++i;
    }
    const QString digits = text.mid(i);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(),
                                         [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    // Leading zeros never change the value.
    QString significant = digits;
    while (significant.size() > 1 && significant.startsWith(QLatin1Char('0'))) {
        significant.remove(0, 1);
    }
    if (significant.size() > 10) {
        return std::nullopt;
    }
    const qint64 value = (negative ? -1 : 1) * significant.toLongLong();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return int(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One setting a line, in this order.
    const QStringList fields = QString::fromUtf8(FuzzInput::bytes(data, size)).split(u'\n');
    SettingsRecord s;
    s.comNumber = fields.value(0);
    s.comDevice = fields.value(1);
    s.comBaud = fields.value(2);
    s.comDataBits = fields.value(3);
    s.comStopBits = fields.value(4);
    s.fontSize = fields.value(5);
    s.fontStyle = fields.value(6);
    s.fontColor = fields.value(7);
    s.fontName = fields.value(8);

    for (const QString& field : fields) {
        FuzzInput::require(NumberText::toInt(field) == spelledNumber(field),
                           "a whole number is what its text spells");
    }

    if (const std::optional<PortSettings> port = PortSettings::fromSettings(s)) {
        FuzzInput::require(!port->device.isEmpty(), "a port names a device");
        FuzzInput::require(s.comDevice.isEmpty() || port->device == s.comDevice,
                           "the device path is taken as written");
        FuzzInput::require(port->baud == spelledNumber(s.comBaud), "baud as written");
        FuzzInput::require(port->dataBits == spelledNumber(s.comDataBits.left(1)),
                           "data bits as written");
        const ReceiverDevice::Choice receiver = ReceiverDevice::of(port->device);
        FuzzInput::require(port->device.endsWith(receiver.path),
                           "the receiver's path is the device's");
    } else {
        FuzzInput::require(!spelledNumber(s.comBaud) || !spelledNumber(s.comDataBits.left(1)) ||
                               !spelledNumber(s.comStopBits.left(3)) || s.comDevice.isEmpty(),
                           "a port of whole numbers and a device converts");
    }

    // Any size text gives a font a screen holds: a whole number brought within the
    // sizes, any other text the default size.
    const OverlayFont font = OverlayFont::fromSettings(s);
    const std::optional<int> spelled = spelledNumber(s.fontSize);
    const int expected = !spelled                                ? OverlayFont::kDefaultSize
                         : *spelled < OverlayFont::kSmallestSize ? OverlayFont::kSmallestSize
                         : *spelled > OverlayFont::kLargestSize  ? OverlayFont::kLargestSize
                                                                 : *spelled;
    FuzzInput::require(font.pointSize == expected && font.family == s.fontName,
                       "the font's size within the sizes and its family as written");
    FuzzInput::require(OverlayFont::sizeFits(s.fontSize) == (spelled && *spelled == expected),
                       "a size fits exactly when it is a whole number within the sizes");
    std::uint32_t color = 0;
    if (FontColors::valueOf(s.fontColor, color)) {
        std::uint32_t again = 0;
        FuzzInput::require(FontColors::valueOf(FontColors::nameOf(color), again) && again == color,
                           "a colour's name gives its value back");
    }
    return 0;
}
