// Any bytes as the caption property another X client stored: the text is the first
// string of the property, and the caption listed is a whole-character prefix of it.
#include "fuzz_input.h"
#include "platform/linux/caption_property.h"
#include "platform/window_captions.h"

namespace {

// Stands in for the X library's conversion: one that reads the items as UTF-8 up to
// the end of the list, one that cannot read them.
std::optional<QString> convertedByLibrary(const QByteArray& items) {
    return QString::fromUtf8(items);
}

int characters(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        }
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses the type, the converter and the item size.
    const auto encoding = static_cast<CaptionProperty::Encoding>(data[0] % 3);
    const bool converts = data[0] & 4;
    const int format = data[0] & 8 ? 8 << ((data[0] >> 4) % 3) : 8;
    const QByteArray items = FuzzInput::bytes(data + 1, size - 1);
    const QString text = CaptionProperty::text(
        encoding, format, items,
        converts ? CaptionProperty::Converter(convertedByLibrary) : CaptionProperty::Converter());

    FuzzInput::require(!text.contains(QChar(0)), "a caption ends at the first NUL");
    const QByteArray first =
        items.left(items.indexOf('\0') < 0 ? items.size() : items.indexOf('\0'));
    if (format != 8) {
        FuzzInput::require(text.isEmpty(), "only 8-bit items are text");
    } else if (encoding == CaptionProperty::Encoding::Utf8 ||
               (encoding == CaptionProperty::Encoding::Other && converts)) {
        FuzzInput::require(text == QString::fromUtf8(first), "UTF-8 up to the first NUL");
    } else {
        FuzzInput::require(text == QString::fromLatin1(first), "Latin-1 up to the first NUL");
    }

    const QString listed = WindowCaptions::cut(text);
    FuzzInput::require(text.startsWith(listed) &&
                           characters(listed) == qMin(characters(text), WindowCaptions::kLimit),
                       "the listed caption is the first 127 characters");
    FuzzInput::require(listed.size() == text.size() || listed.isEmpty() ||
                           !listed.back().isHighSurrogate() ||
                           !text[listed.size()].isLowSurrogate(),
                       "no character is cut in half");
    FuzzInput::require(WindowCaptions::cut(listed) == listed, "a listed caption stays as it is");
    return 0;
}
