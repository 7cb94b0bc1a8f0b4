#pragma once
// The rules that decide whether a subtree is drawn at all, shared by the Cairo
// renderer and the recording walk so that both skip the same objects.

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

// Opacity clamped to 0..1; NaN reads 0.
double clampedAlpha(double alpha);

}  // namespace zv::render
