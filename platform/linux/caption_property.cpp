/*
 * Decodes a caption property's 8-bit items into text, directly for UTF-8 and Latin-1 and through
 * the given converter otherwise, keeping only the first NUL-ended string.
 */
#include "platform/linux/caption_property.h"

namespace CaptionProperty {

QString text(Encoding encoding, int format, const QByteArray& items, const Converter& convert) {
    if (format != 8 || items.isEmpty()) {
        return {};
    }
    const qsizetype end = items.indexOf('\0');
    const QByteArray first = end < 0 ? items : items.left(end);
    switch (encoding) {
        case Encoding::Utf8:
            return QString::fromUtf8(first);
        case Encoding::Latin1:
            return QString::fromLatin1(first);
        case Encoding::Other:
            break;
    }
    // The converter is given all the items, not just the first string, and its answer is cut at
    // its own first NUL; with no converter or no answer, Latin-1 is used.
    if (const std::optional<QString> converted = convert ? convert(items) : std::nullopt) {
        const qsizetype nul = converted->indexOf(QChar(0));
        return nul < 0 ? *converted : converted->left(nul);
    }
    return QString::fromLatin1(first);
}

}  // namespace CaptionProperty
