#pragma once
// The small vector form of authored shapes: a list of drawing commands, each a list
// whose first element names the command, replayed onto an object's graphics.
//
//   ["lineStyle", width, "#RRGGBB", alpha?]   ["noLine"]
//   ["beginFill", "#RRGGBB", alpha?]          ["endFill"]
//   ["moveTo", x, y]   ["lineTo", x, y]   ["cubicTo", c1x, c1y, c2x, c2y, x, y]
//   ["circle", x, y, r]   ["rect", x, y, w, h]   ["roundRect", x, y, w, h, ew, eh]
//   ["poly", x1, y1, x2, y2, ...]   (a move to the first point, lines to the others)

#include <vector>

#include "book/checked_json.hpp"
#include "stage/graphics.hpp"

namespace zv::book {

std::vector<stage::GraphicsCommand> readDrawing(const JsonRef& commands);

void replayDrawing(stage::Graphics& graphics, const std::vector<stage::GraphicsCommand>& commands);

}  // namespace zv::book
