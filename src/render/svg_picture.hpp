#pragma once
// An SVG document that comes with the program rather than the book (its icon), drawn
// whole into a frame, scaled to fill it.

#include <string_view>

#include "render/image_frame.hpp"

namespace zv::render {

// False when the document cannot be read or drawn; the frame is then unspecified.
bool drawSvgDocument(std::string_view svg, ImageFrame& frame);

}  // namespace zv::render
