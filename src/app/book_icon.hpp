#pragma once
// The book's icon, drawn from the SVG that is built into the program
// (desktop/zorvelan.svg): on the window, and as the PNG sizes installed beside the
// SVG in the icon theme, so that every size shows the same picture.

#include <memory>

#include "render/image_frame.hpp"

namespace zv::app {

// The icon `size` pixels square; null when it cannot be drawn.
std::unique_ptr<render::ImageFrame> drawIcon(int size);

}  // namespace zv::app
