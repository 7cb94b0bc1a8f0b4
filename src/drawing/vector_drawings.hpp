#pragma once
// Vector arrows, filled circles, cubic curves and lines, drawn as paths on the
// page. Each call finds or makes its drawing under `index`, rebuilds its picture
// from this call's arguments alone and restacks it (drawing_tables.hpp). Widths
// are cut toward zero; a width of 0 draws an empty path.
//
//   DrawVector(page, tables, 1, 15, 147, pt.x, pt.y, 8, 0xFF0000, 1, false, page.numChildren() - 1);
//   DrawCircle(page, tables, 2, pt.x, pt.y, 10, 0xFF6600, 1, page.numChildren() - 2);
//
// A negative width, or a negative `childIndex` for a vector, curve or line,
// refuses the call: nothing is made, redrawn or moved.

#include <cstdint>

#include "drawing/curve_arithmetic.hpp"
#include "drawing/drawing_tables.hpp"

namespace zv::drawing {

// Shaft and an open arrowhead of two 15-unit barbs at 25 degrees; `alphaValue` is
// the opacity of the whole drawing, glow included.
void DrawVector(stage::Container& page, DrawingTables& tables, std::int32_t index, double startX, double startY,
                double endX, double endY, double Thickness, std::uint32_t myColor, double alphaValue = 1,
                bool glow = false, std::int32_t childIndex = 0);

// A disc without outline or effects; `alpha` is the drawing's opacity.
void DrawCircle(stage::Container& page, DrawingTables& tables, std::int32_t index, double centerX, double centerY,
                double radius, std::uint32_t fillColor, double alpha, std::int32_t childIndex = -1);

// One cubic segment; `alpha` is the stroke's opacity, and a non-zero
// `glowStrength` is the blur of a glow in `glowColor`.
void DrawCurve(stage::Container& page, DrawingTables& tables, std::int32_t index, const Curve& curve,
               double Thickness, std::uint32_t myColor, std::uint32_t glowColor = 0xFFFFFF, double glowStrength = 0,
               double alpha = 1, std::int32_t childIndex = 0);

// One segment, or dashes from the first end, the last one cut at the second end.
// A pattern whose dash plus gap is not positive, or a length that is not finite,
// draws the line solid.
void DrawLine(stage::Container& page, DrawingTables& tables, std::int32_t index, double x1, double y1, double x2,
              double y2, double Thickness, std::uint32_t myColor, std::uint32_t glowColor = 0xFFFFFF,
              double glowStrength = 0, double alpha = 1, std::int32_t childIndex = 0, bool dashed = false,
              double dashLength = 10, double gapLength = 5);

void RemoveVector(stage::Container& page, DrawingTables& tables, std::int32_t index);
void RemoveCircle(stage::Container& page, DrawingTables& tables, std::int32_t index);
void RemoveCurve(stage::Container& page, DrawingTables& tables, std::int32_t index);
void RemoveLine(stage::Container& page, DrawingTables& tables, std::int32_t index);

// The glows the drawings carry.
stage::GlowFilter vectorGlow(std::uint32_t color);
stage::GlowFilter strokeGlow(std::uint32_t color, double glowStrength);

}  // namespace zv::drawing
