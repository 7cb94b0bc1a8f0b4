/*
 * Walks a display tree depth first and hands each object that passes the drawing rules to a
 * visitor, with the state it inherits. walk() works out an object's state from its parent's, and
 * visit() brackets the descent into its children between enter and leave, so the two call each
 * other down the tree. The two entry points join this recursion at different places, depending on
 * whether the first object's state is already known.
 */
#include "render/draw_list.hpp"

#include "render/draw_rules.hpp"
#include "stage/container.hpp"

namespace zv::render {
namespace {

void visit(const DrawnObject& d, DrawVisitor& visitor);

void walk(const stage::DisplayObject& o, const DrawnObject& parent, DrawVisitor& visitor) {
    if (!isDrawn(o)) return;
    auto m = composeForDrawing(parent.matrix, o);
    if (!m) return;
    DrawnObject d;
    d.object = &o;
    d.matrix = *m;
    d.alpha = parent.alpha * clampedAlpha(o.alpha());
    d.color = composeColor(parent.color, o.colorTransform());
    d.glows = parent.glows + static_cast<int>(o.filters().size());
    d.depth = parent.depth + 1;
    d.grouped = drawsAsGroup(o);
    visit(d, visitor);
}

void visit(const DrawnObject& d, DrawVisitor& visitor) {
    // Returning here skips leave as well, so a visitor that sets something up in enter must undo
    // it before answering false.
    if (!visitor.enter(d)) return;
    if (auto* c = dynamic_cast<const stage::Container*>(d.object)) {
        // Backdrops first, then the rest, each in child order.
        for (const auto& child : c->children())
            if (child->backdrop()) walk(*child, d, visitor);
        for (const auto& child : c->children())
            if (!child->backdrop()) walk(*child, d, visitor);
    }
    visitor.leave(d);
}

class Recorder final : public DrawVisitor {
  public:
    // Each record points at its object without owning it, so the list must not outlive the tree.
    std::vector<DrawnObject> drawn;
    bool enter(const DrawnObject& object) override {
        drawn.push_back(object);
        return true;
    }
    void leave(const DrawnObject&) override {}
};

}  // namespace

stage::ColorTransform composeColor(const stage::ColorTransform& outer,
                                   const stage::ColorTransform& inner) {
    stage::ColorTransform t;
    t.redMultiplier = inner.redMultiplier * outer.redMultiplier;
    t.greenMultiplier = inner.greenMultiplier * outer.greenMultiplier;
    t.blueMultiplier = inner.blueMultiplier * outer.blueMultiplier;
    t.alphaMultiplier = inner.alphaMultiplier * outer.alphaMultiplier;
    // The inner offset passes through the outer multiplier: 100 inside, under an outer multiplier
    // of 0.5 and offset of 20, gives 100 * 0.5 + 20 = 70.
    t.redOffset = inner.redOffset * outer.redMultiplier + outer.redOffset;
    t.greenOffset = inner.greenOffset * outer.greenMultiplier + outer.greenOffset;
    t.blueOffset = inner.blueOffset * outer.blueMultiplier + outer.blueOffset;
    t.alphaOffset = inner.alphaOffset * outer.alphaMultiplier + outer.alphaOffset;
    return t;
}

void walkDrawing(const stage::DisplayObject& root, const stage::Matrix& outer,
                 DrawVisitor& visitor) {
    DrawnObject start;
    start.matrix = outer;
    start.depth = -1;
    walk(root, start, visitor);
}

void walkDrawing(const DrawnObject& from, DrawVisitor& visitor) {
    // `from` already includes its object's own transform, opacity and colour; going through walk()
    // would apply them twice.
    visit(from, visitor);
}

std::vector<DrawnObject> recordDrawing(const stage::DisplayObject& root,
                                       const stage::Matrix& outer) {
    Recorder recorder;
    walkDrawing(root, outer, recorder);
    return std::move(recorder.drawn);
}

}  // namespace zv::render
