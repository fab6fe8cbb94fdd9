#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The text of a caption property (_NET_WM_NAME, WM_NAME) from the bytes another
// client stored, without asking the X server anything.
namespace CaptionProperty {

// How the client stored the text: the property's type.
enum class Encoding { Utf8, Latin1, Other };

// Converts the items of another encoding (COMPOUND_TEXT and the like) through the X
// library: the first of the strings they hold, or none when it cannot.
using Converter = std::function<std::optional<QString>(const QByteArray& items)>;

// Only 8-bit items are text. A NUL ends the text: a text property holds a list of
// strings, each ended by one, and the caption is the first. Items another encoding
// that the converter cannot read are taken as Latin-1.
QString text(Encoding encoding, int format, const QByteArray& items, const Converter& convert);

}  // namespace CaptionProperty
