/*
 * Records drawing calls as commands and keeps a box around what they draw as it goes. push()
 * stores a command and marks the owner changed, while include() grows the box. The line state and
 * pen position are tracked because the padding and start of a segment depend on earlier calls.
 */
#include "stage/graphics.hpp"

#include <utility>

namespace zv::stage {

void Graphics::clear() {
    // Tested before the list is emptied, as afterwards there would be no telling whether anything
    // had been drawn.
    if (!commands_.empty()) owner_.markChanged();
    commands_.clear();
    bounds_ = Rect{};
    lineWidth_ = 0;
    hasLine_ = false;
}

void Graphics::push(GraphicsCommand command) {
    commands_.push_back(std::move(command));
    owner_.markChanged();
}

void Graphics::include(double x, double y, double pad) {
    // A square centred on the point. With a pad of 0 it still adds the point itself, since
    // Rect::of never gives an empty rectangle.
    bounds_ = bounds_.united(Rect::of(x - pad, y - pad, 2 * pad, 2 * pad));
}

void Graphics::lineStyle(double width, std::uint32_t color, double alpha) {
    push(cmd::LineStyle{width, color, alpha});
    lineWidth_ = width;
    hasLine_ = true;
}

void Graphics::noLine() {
    push(cmd::NoLine{});
    hasLine_ = false;
}

void Graphics::moveTo(double x, double y) {
    push(cmd::MoveTo{x, y});
    penX_ = x;
    penY_ = y;
}

void Graphics::lineTo(double x, double y) {
    push(cmd::LineTo{x, y});
    // A stroke reaches half its width to either side of the path, so a width of 4 pads by 2.
    double pad = hasLine_ ? lineWidth_ / 2 : 0;
    // The start is added here because moveTo() leaves the bounds alone.
    include(penX_, penY_, pad);
    include(x, y, pad);
    penX_ = x;
    penY_ = y;
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    push(cmd::CubicTo{c1x, c1y, c2x, c2y, x, y});
    // The control polygon holds the curve: a safe, cheap bound.
    double pad = hasLine_ ? lineWidth_ / 2 : 0;
    include(penX_, penY_, pad);
    include(c1x, c1y, pad);
    include(c2x, c2y, pad);
    include(x, y, pad);
    penX_ = x;
    penY_ = y;
}

void Graphics::beginFill(std::uint32_t color, double alpha) { push(cmd::BeginFill{color, alpha}); }

void Graphics::endFill() { push(cmd::EndFill{}); }

void Graphics::drawCircle(double x, double y, double radius) {
    push(cmd::Circle{x, y, radius});
    double pad = hasLine_ ? lineWidth_ / 2 : 0;
    include(x, y, radius + pad);
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    push(cmd::RoundRect{x, y, width, height, ellipseWidth, ellipseHeight});
    double pad = hasLine_ ? lineWidth_ / 2 : 0;
    bounds_ = bounds_.united(Rect::of(x - pad, y - pad, width + 2 * pad, height + 2 * pad));
}

}  // namespace zv::stage
