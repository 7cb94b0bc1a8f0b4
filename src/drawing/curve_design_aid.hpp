#pragma once
// The curve design aid, for authors laying out a question script's curves: four
// handles that the pointer drags, `p0` to `p3`, and the guide curve whose start
// point, control points and end point they are. While a handle is dragged, every
// display tick redraws the guide curve and writes the eight coordinates to the
// debug log, in the order that DrawCurve and the curve arithmetic take them:
//
//   DrawGideCurvedLine(stage, page, [](const std::string& line) { std::cerr << line << '\n'; });
//   // dragging p1 30 right and 50 up logs 400,200,530,150,600,200,700,200
//
// None of its objects is a dynamic drawing: ClearAllDrawings leaves them.

#include <functional>
#include <string>

#include "drawing/curve_arithmetic.hpp"
#include "stage/container.hpp"
#include "stage/stage.hpp"

namespace zv::drawing {

using DebugLog = std::function<void(const std::string& line)>;

// The guide layer's child name.
inline constexpr const char* kGuideLayer = "GuidecurveShape";

// One further aid on the page, above all its children: the handles at their start
// positions, then the empty guide layer over them. The stage routes the pointer to
// it and outlives the page.
void DrawGideCurvedLine(stage::Stage& stage, stage::Container& page, DebugLog log);

// The eight numbers in their shortest forms, joined by "," with no blanks.
std::string curveLogLine(const Curve& curve);

}  // namespace zv::drawing
