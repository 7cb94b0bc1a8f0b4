#include "drawing/vector_drawings.hpp"

#include <cmath>
#include <numbers>
#include <optional>

#include "drawing/depth_rules.hpp"
#include "stage/numbers.hpp"

namespace zv::drawing {
namespace {

constexpr double kBarbLength = 15;
constexpr double kBarbAngle = 25 * std::numbers::pi / 180;
// Past this many dashes a line is drawn solid rather than exhaust memory.
constexpr double kMaxDashes = 100000;

// Drops the bits above the low 24, so 0xFF00F0FF becomes 0x00F0FF.
std::uint32_t rgb(std::uint32_t color) { return color & 0xFFFFFF; }

// Opacity travels by one of two routes: arrows fade the whole drawing and stroke at 1, while
// curves and lines fade only the stroke.
struct StrokeLook {
    std::uint32_t color;
    double strokeAlpha;
    std::optional<double> drawingAlpha;  // curves and lines keep the 1 they were made with
    std::optional<stage::GlowFilter> glow;
};

// What vectors, curves and lines share: the refusal, the find-or-make, a path
// rebuilt from nothing, and the clamped restack.
template <class Path>
void drawStroked(stage::Container& page, drawing::DrawingTable<stage::Shape>& table, std::int32_t index, double Thickness,
                 std::int32_t childIndex, const StrokeLook& look, Path path) {
    std::int32_t width = stage::toInt32(Thickness);
    // Tested on the cut width, so -0.5 passes as 0 while -1 is refused. It must precede
    // drawingFor, which may already make a shape.
    if (width < 0 || childIndex < 0) return;
    auto d = drawingFor(page, table, index, DepthRule::Clamped, childIndex);
    auto& g = d->graphics();
    g.clear();
    if (look.drawingAlpha) d->setAlpha(*look.drawingAlpha);
    // Both branches set the filters, because a reused shape would otherwise keep the glow of an
    // earlier call.
    if (look.glow)
        d->setFilters({*look.glow});
    else
        d->setFilters({});
    // At width 0, which 0.9 also becomes, the shape stays cleared but is still kept and restacked.
    if (width != 0) {
        g.lineStyle(width, rgb(look.color), look.strokeAlpha);
        path(g);
    }
    restack(page, *d, DepthRule::Clamped, childIndex);
}

std::optional<stage::GlowFilter> strokeGlowIf(std::uint32_t color, double glowStrength) {
    if (glowStrength == 0) return std::nullopt;
    return strokeGlow(color, glowStrength);
}

// Dashes of the line from (x1, y1), or nothing when there is no dash pattern.
bool drawDashes(stage::Graphics& g, double x1, double y1, double x2, double y2, double dashLength,
                double gapLength) {
    double dx = x2 - x1, dy = y2 - y1;
    double length = std::sqrt(dx * dx + dy * dy);
    double step = dashLength + gapLength;
    // The negated test also catches a NaN step, which `step <= 0` would let through.
    if (!(step > 0) || !std::isfinite(length) || length / step > kMaxDashes) return false;
    double theta = std::atan2(dy, dx);
    double cs = std::cos(theta), sn = std::sin(theta);
    double px = x1, py = y1;
    for (double s = 0; s < length; s += step) {
        double dash = std::min(dashLength, length - s);
        g.moveTo(px, py);
        g.lineTo(px + dash * cs, py + dash * sn);
        px += step * cs;
        py += step * sn;
    }
    return true;
}

}  // namespace

stage::GlowFilter vectorGlow(std::uint32_t color) { return {rgb(color), 0.8, 8, 8, 2, 1}; }

stage::GlowFilter strokeGlow(std::uint32_t color, double glowStrength) {
    return {rgb(color), 1, glowStrength, glowStrength, 10, 3};
}

void DrawVector(stage::Container& page, DrawingTables& tables, std::int32_t index, double startX, double startY,
                double endX, double endY, double Thickness, std::uint32_t myColor, double alphaValue, bool glow,
                std::int32_t childIndex) {
    StrokeLook look{myColor, 1, alphaValue, glow ? std::optional(vectorGlow(myColor)) : std::nullopt};
    drawStroked(page, tables.VectorShape, index, Thickness, childIndex, look, [&](stage::Graphics& g) {
        // The barbs run back from the tip, 25 degrees either side of the shaft. From (0, 0) to
        // (100, 0) they end near (86.4, 6.3) and (86.4, -6.3).
        double theta = std::atan2(endY - startY, endX - startX);
        g.moveTo(startX, startY);
        g.lineTo(endX, endY);
        g.lineTo(endX - kBarbLength * std::cos(theta - kBarbAngle), endY - kBarbLength * std::sin(theta - kBarbAngle));
        g.moveTo(endX, endY);
        g.lineTo(endX - kBarbLength * std::cos(theta + kBarbAngle), endY - kBarbLength * std::sin(theta + kBarbAngle));
    });
}

void DrawCircle(stage::Container& page, DrawingTables& tables, std::int32_t index, double centerX, double centerY,
                double radius, std::uint32_t fillColor, double alpha, std::int32_t childIndex) {
    // A `childIndex` of -1, refused for stroked drawings, is accepted here under the InRange rule.
    auto d = drawingFor(page, tables.CircleShape, index, DepthRule::InRange, childIndex);
    auto& g = d->graphics();
    g.clear();
    g.beginFill(rgb(fillColor), 1);
    g.drawCircle(centerX, centerY, radius);
    g.endFill();
    d->setAlpha(alpha);
    restack(page, *d, DepthRule::InRange, childIndex);
}

void DrawCurve(stage::Container& page, DrawingTables& tables, std::int32_t index, const Curve& curve,
               double Thickness, std::uint32_t myColor, std::uint32_t glowColor, double glowStrength, double alpha,
               std::int32_t childIndex) {
    StrokeLook look{myColor, alpha, std::nullopt, strokeGlowIf(glowColor, glowStrength)};
    drawStroked(page, tables.CurveShape, index, Thickness, childIndex, look, [&](stage::Graphics& g) {
        g.moveTo(curve.P0X, curve.P0Y);
        g.cubicCurveTo(curve.P1X, curve.P1Y, curve.P2X, curve.P2Y, curve.P3X, curve.P3Y);
    });
}

void DrawLine(stage::Container& page, DrawingTables& tables, std::int32_t index, double x1, double y1, double x2,
              double y2, double Thickness, std::uint32_t myColor, std::uint32_t glowColor, double glowStrength,
              double alpha, std::int32_t childIndex, bool dashed, double dashLength, double gapLength) {
    StrokeLook look{myColor, alpha, std::nullopt, strokeGlowIf(glowColor, glowStrength)};
    drawStroked(page, tables.LineShape, index, Thickness, childIndex, look, [&](stage::Graphics& g) {
        // A false return means no dash was added, so the solid segment below can use the same path
        // and line style.
        if (dashed && drawDashes(g, x1, y1, x2, y2, dashLength, gapLength)) return;
        g.moveTo(x1, y1);
        g.lineTo(x2, y2);
    });
}

void RemoveVector(stage::Container& page, DrawingTables& tables, std::int32_t index) {
    removeDrawing(page, tables.VectorShape, index);
}
void RemoveCircle(stage::Container& page, DrawingTables& tables, std::int32_t index) {
    removeDrawing(page, tables.CircleShape, index);
}
void RemoveCurve(stage::Container& page, DrawingTables& tables, std::int32_t index) {
    removeDrawing(page, tables.CurveShape, index);
}
void RemoveLine(stage::Container& page, DrawingTables& tables, std::int32_t index) {
    removeDrawing(page, tables.LineShape, index);
}

}  // namespace zv::drawing
