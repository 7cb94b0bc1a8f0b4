/*
 * Rasterises the built-in SVG text into a new square frame that the caller owns; a failed drawing
 * yields null.
 */
#include "app/book_icon.hpp"

#include <cstring>

#include "render/svg_picture.hpp"

namespace zv::app {

extern const char kIconSvg[];

std::unique_ptr<render::ImageFrame> drawIcon(int size) {
    auto frame = std::make_unique<render::ImageFrame>(size, size);
    if (!render::drawSvgDocument({kIconSvg, std::strlen(kIconSvg)}, *frame)) return nullptr;
    return frame;
}

}  // namespace zv::app
