/*
 * Counts code points and cuts the caption just before the 128th one.
 */
#include "platform/window_captions.h"

namespace WindowCaptions {

QString cut(const QString& caption) {
    int characters = 0;
    for (int i = 0; i < caption.size(); ++i) {
        if (characters == kLimit) {
            return caption.left(i);
        }
        // A lone surrogate counts as one character by itself.
        if (caption.at(i).isHighSurrogate() && i + 1 < caption.size() &&
            caption.at(i + 1).isLowSurrogate()) {
            ++i;
        }
        ++characters;
    }
    return caption;
}

}  // namespace WindowCaptions
