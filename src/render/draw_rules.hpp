#pragma once
// The rules that decide whether and how a subtree is drawn, applied by the one walk
// of the tree (draw_list.hpp).

#include <optional>

#include "stage/display_object.hpp"

namespace zv::render {

// Visible, with a usable scale and some opacity.
bool isDrawn(const stage::DisplayObject& object);

// The object's transform after `outer`, or nothing when the result could not be
// handed to Cairo safely (not finite, or so close to singular that its inverse is
// not finite either). Such a subtree is skipped.
std::optional<stage::Matrix> composeForDrawing(const stage::Matrix& outer,
                                               const stage::DisplayObject& object);

// Drawn offscreen and then composited: partly transparent, colour-transformed or
// filtered, so that the effect applies to the subtree as one picture.
bool drawsAsGroup(const stage::DisplayObject& object);

// Opacity clamped to 0..1; NaN reads 0.
double clampedAlpha(double alpha);

}  // namespace zv::render
