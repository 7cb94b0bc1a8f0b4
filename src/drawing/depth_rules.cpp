/*
 * Puts a drawing at its stacking position and clears the dynamic drawings off a page.
 */
#include "drawing/depth_rules.hpp"

#include <algorithm>

namespace zv::drawing {

void restack(stage::Container& page, const stage::DisplayObject& drawing, DepthRule rule, std::int32_t childIndex) {
    int top = page.numChildren() - 1;
    if (rule == DepthRule::Clamped) {
        // Only a drawing that stands elsewhere moves.
        if (page.childIndex(drawing) != childIndex) page.setChildIndex(drawing, std::min(childIndex, top));
        return;
    }
    // With five children, 2 stays 2, while 9 and -1 both become 4, the top.
    page.setChildIndex(drawing, childIndex >= 0 && childIndex <= top ? childIndex : top);
}

void ClearAllDrawings(stage::Container& page) {
    // Going downwards, a removal shifts only children already visited.
    for (int i = page.numChildren() - 1; i >= 0; --i)
        if (page.childAt(i)->name() == kDynamicName) page.removeChildAt(i);
}

}  // namespace zv::drawing
