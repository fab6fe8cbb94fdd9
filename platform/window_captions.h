#pragma once

#include <QString>

// Window captions as the program lists them, on every desktop.
namespace WindowCaptions {

constexpr int kLimit = 127;

// Cuts a caption to `kLimit` characters without splitting a character (a surrogate
// pair counts as one).
QString cut(const QString& caption);

}  // namespace WindowCaptions
