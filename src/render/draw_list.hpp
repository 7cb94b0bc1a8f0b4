#pragma once
// What a render would draw, without drawing: a walk of the tree under the same
// rules as the Cairo renderer, recording each drawn object with its composed
// transform, opacity and colour transform. Tests read it instead of pixels.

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
};

// In drawing order: a container before its children, lower children first.
std::vector<DrawnObject> recordDrawing(const stage::DisplayObject& root,
                                       const stage::Matrix& outer = {});

// The colour transform `inner` seen through `outer`: inner applies first.
stage::ColorTransform composeColor(const stage::ColorTransform& outer,
                                   const stage::ColorTransform& inner);

}  // namespace zv::render
