#pragma once
// What every Draw and Remove operation shares: finding or making an entry's
// drawing, and the two depth rules that set its stacking position.

#include <cstdint>
#include <memory>

#include "drawing/drawing_tables.hpp"

namespace zv::drawing {

// Takes every child named "dynamic" off the page, from the top down. The tables
// keep their entries, which become stale.
void ClearAllDrawings(stage::Container& page);

// Clamped (vectors, curves, lines): a drawing ends at min(k, count - 1); callers
// refuse a negative k. In-range (circles, texts, numbers): at k when it is a
// stacking position of the page, else on top.
enum class DepthRule { Clamped, InRange };

// The entry's drawing when it is live. When the entry is absent or stale, a new
// drawing named "dynamic" is stored and put on the page: at min(k, count) under
// the clamped rule, on top under the in-range rule.
template <class T>
std::shared_ptr<T> drawingFor(stage::Container& page, drawing::DrawingTable<T>& table, std::int32_t index, DepthRule rule,
                              std::int32_t childIndex) {
    if (auto d = table.live(page, index)) return d;
    auto d = std::make_shared<T>();
    d->setName(kDynamicName);
    table.store(index, d);
    if (rule == DepthRule::Clamped)
        page.addChildAt(d, childIndex < page.numChildren() ? childIndex : page.numChildren());
    else
        page.addChild(d);
    return d;
}

// The last step of every Draw call; `drawing` is a child of `page`.
void restack(stage::Container& page, const stage::DisplayObject& drawing, DepthRule rule, std::int32_t childIndex);

// A live drawing leaves the page and its entry is forgotten; otherwise nothing.
template <class T>
void removeDrawing(stage::Container& page, drawing::DrawingTable<T>& table, std::int32_t index) {
    auto d = table.live(page, index);
    if (!d) return;
    page.removeChild(*d);
    table.forget(index);
}

}  // namespace zv::drawing
