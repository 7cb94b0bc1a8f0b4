#pragma once
// The one walk of the tree that drawing makes. The Cairo renderer paints from it and
// tests record it, so both see the same objects in the same order with the same
// transforms: what a test reads is what the screen shows.

#include <vector>

#include "stage/display_object.hpp"

namespace zv::render {

struct DrawnObject {
    const stage::DisplayObject* object = nullptr;
    stage::Matrix matrix;         // into the space the walk began in
    double alpha = 1;             // the opacities down the tree, multiplied
    stage::ColorTransform color;  // the colour transforms down the tree, composed
    int glows = 0;                // glow filters on it and its ancestors
    int depth = 0;                // 0 for the root
    bool grouped = false;         // drawn offscreen, then composited (drawsAsGroup)
};

class DrawVisitor {
  public:
    virtual ~DrawVisitor() = default;
    // Before the object's children. False passes over its children and its leave:
    // for a subtree that the visitor finds paints nothing.
    virtual bool enter(const DrawnObject& object) = 0;
    // After its children.
    virtual void leave(const DrawnObject& object) = 0;
};

// Visits the drawn objects of a tree in drawing order (a container before its
// children, lower children first), skipping every subtree that the drawing rules
// skip. `outer` maps the root's parent space into the space of the walk.
void walkDrawing(const stage::DisplayObject& root, const stage::Matrix& outer,
                 DrawVisitor& visitor);

// The same walk from an object that a walk has reached, itself included.
void walkDrawing(const DrawnObject& from, DrawVisitor& visitor);

// The walk as a list, for tests.
std::vector<DrawnObject> recordDrawing(const stage::DisplayObject& root,
                                       const stage::Matrix& outer = {});

// The colour transform `inner` seen through `outer`: inner applies first.
stage::ColorTransform composeColor(const stage::ColorTransform& outer,
                                   const stage::ColorTransform& inner);

}  // namespace zv::render
