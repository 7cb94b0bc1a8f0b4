#include "render/draw_list.hpp"

#include "render/draw_rules.hpp"
#include "stage/container.hpp"

namespace zv::render {
namespace {

void walk(const stage::DisplayObject& o, const DrawnObject& parent, int depth,
          std::vector<DrawnObject>& out) {
    if (!isDrawn(o)) return;
    auto m = composeForDrawing(parent.matrix, o);
    if (!m) return;
    DrawnObject d;
    d.object = &o;
    d.matrix = *m;
    d.alpha = parent.alpha * clampedAlpha(o.alpha());
    d.color = composeColor(parent.color, o.colorTransform());
    d.glows = parent.glows + static_cast<int>(o.filters().size());
    d.depth = depth;
    out.push_back(d);
    if (auto* c = dynamic_cast<const stage::Container*>(&o))
        for (const auto& child : c->children()) walk(*child, d, depth + 1, out);
}

}  // namespace

stage::ColorTransform composeColor(const stage::ColorTransform& outer,
                                   const stage::ColorTransform& inner) {
    stage::ColorTransform t;
    t.redMultiplier = inner.redMultiplier * outer.redMultiplier;
    t.greenMultiplier = inner.greenMultiplier * outer.greenMultiplier;
    t.blueMultiplier = inner.blueMultiplier * outer.blueMultiplier;
    t.alphaMultiplier = inner.alphaMultiplier * outer.alphaMultiplier;
    t.redOffset = inner.redOffset * outer.redMultiplier + outer.redOffset;
    t.greenOffset = inner.greenOffset * outer.greenMultiplier + outer.greenOffset;
    t.blueOffset = inner.blueOffset * outer.blueMultiplier + outer.blueOffset;
    t.alphaOffset = inner.alphaOffset * outer.alphaMultiplier + outer.alphaOffset;
    return t;
}

std::vector<DrawnObject> recordDrawing(const stage::DisplayObject& root,
                                       const stage::Matrix& outer) {
    std::vector<DrawnObject> out;
    DrawnObject start;
    start.matrix = outer;
    start.depth = -1;
    walk(root, start, 0, out);
    return out;
}

}  // namespace zv::render
