/*
 * Works out a text field's box: the authored one or, with automatic sizing, what the nearest
 * measurer up its containers gives, else an estimate.
 */
#include "stage/text_field.hpp"

#include <algorithm>

#include "stage/container.hpp"

namespace zv::stage {

Point estimateTextSize(const TextField& f) {
    std::size_t lines = 1, longest = 0, current = 0;
    for (unsigned char c : f.text()) {
        if ((c & 0xC0) == 0x80) continue;  // UTF-8 continuation byte
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        longest = std::max(longest, ++current);
    }
    return Point{static_cast<double>(longest) * f.format().size * 0.55, static_cast<double>(lines) * f.format().size * 1.3};
}

Rect TextField::localBounds() const {
    if (!autoSize_) return Rect::of(0, 0, boxWidth_, boxHeight_);
    for (const Container* c = parent(); c != nullptr; c = c->parent()) {
        if (auto measurer = c->attachedTextMeasurer()) {
            Point size = measurer->measure(*this);
            return Rect::of(0, 0, size.x, size.y);
        }
    }
    Point size = estimateTextSize(*this);
    return Rect::of(0, 0, size.x, size.y);
}

}  // namespace zv::stage
