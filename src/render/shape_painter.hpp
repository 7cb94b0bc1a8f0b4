#pragma once
// Replays a list of vector drawing commands into Cairo.

#include <cairo.h>

#include "stage/graphics.hpp"

namespace zv::render {

// Fills and strokes as the commands say: a fill runs from its beginFill to its
// endFill (or the next beginFill, or the end) and is painted under the strokes
// drawn with it; strokes have round caps and joins and take the line style in
// force when each segment was drawn. Circles and rounded rectangles are closed
// subpaths of their own. Fills use the even-odd rule. Commands with numbers that
// are not finite, or that would reach far outside any surface, are skipped.
void paintGraphics(cairo_t* cr, const stage::Graphics& graphics);

// Where the commands paint once mapped by `toDevice`: curves by their real extent
// rather than their control points, strokes with their width. Tighter than
// Graphics::bounds(), for sizing offscreen groups.
stage::Rect deviceExtent(const stage::Graphics& graphics, const stage::Matrix& toDevice);

}  // namespace zv::render
