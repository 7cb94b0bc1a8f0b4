#include "stage/text_field.hpp"

#include <algorithm>

namespace zv::stage {
namespace {

Point estimate(const TextField& f) {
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

TextField::Measurer& measurer() {
    static TextField::Measurer m = estimate;
    return m;
}

}  // namespace

void TextField::setMeasurer(Measurer m) { measurer() = m ? std::move(m) : Measurer(estimate); }

Rect TextField::localBounds() const {
    if (!autoSize_) return Rect::of(0, 0, boxWidth_, boxHeight_);
    Point size = measurer()(*this);
    return Rect::of(0, 0, size.x, size.y);
}

}  // namespace zv::stage
