/*
 * Defines the drawing commands as plain structs in a variant, the recorder that appends them in
 * call order, and a leaf object that owns such a recorder. The leaf takes its local bounds
 * straight from the recorder, so drawing into it can change its measured size as well as its
 * revision.
 */
#pragma once
// A retained list of vector drawing commands, replayed by the renderer.

#include <cstdint>
#include <variant>
#include <vector>

#include "stage/display_object.hpp"

namespace zv::stage {

namespace cmd {
struct LineStyle {
    double width;
    std::uint32_t color;
    double alpha;
};
struct NoLine {};
struct MoveTo {
    double x, y;
};
struct LineTo {
    double x, y;
};
struct CubicTo {
    double c1x, c1y, c2x, c2y, x, y;
};
struct BeginFill {
    std::uint32_t color;
    double alpha;
};
struct EndFill {};
struct Circle {
    double x, y, radius;
};
struct RoundRect {
    double x, y, width, height, ellipseWidth, ellipseHeight;
};
}  // namespace cmd

using GraphicsCommand =
    std::variant<cmd::LineStyle, cmd::NoLine, cmd::MoveTo, cmd::LineTo, cmd::CubicTo, cmd::BeginFill, cmd::EndFill,
                 cmd::Circle, cmd::RoundRect>;

// Every command, and clearing a list that holds any, marks its owner changed.
class Graphics {
public:
    // Only a reference is kept, so the owner must outlive this object; an owner that holds it as a
    // member meets that.
    explicit Graphics(DisplayObject& owner) : owner_(owner) {}
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void clear();
    // Round caps and joins always.
    void lineStyle(double width, std::uint32_t color, double alpha = 1);
    void noLine();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void beginFill(std::uint32_t color, double alpha = 1);
    void endFill();
    void drawCircle(double x, double y, double radius);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight);

    const std::vector<GraphicsCommand>& commands() const { return commands_; }
    bool emptyCommands() const { return commands_.empty(); }
    Rect bounds() const { return bounds_; }

private:
    void include(double x, double y, double pad);
    void push(GraphicsCommand command);
    DisplayObject& owner_;
    std::vector<GraphicsCommand> commands_;
    // Grown by lines, curves, circles and rectangles, but not by moves, fills or line styles. Only
    // clear() shrinks it.
    Rect bounds_;
    double lineWidth_ = 0;
    // Says whether lineWidth_ counts: noLine() drops this flag and leaves the old width in place.
    bool hasLine_ = false;
    // Where the next line or curve starts. Moves, lines and curves set it to their end point;
    // circles and rectangles leave it alone.
    double penX_ = 0, penY_ = 0;
};

// A leaf object that only draws.
class Shape : public DisplayObject {
public:
    ObjectKind kind() const override { return ObjectKind::Shape; }
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    Rect localBounds() const override { return graphics_.bounds(); }

private:
    // Passing *this during construction works because Graphics only binds the reference and does
    // not use the object yet.
    Graphics graphics_{*this};
};

}  // namespace zv::stage
