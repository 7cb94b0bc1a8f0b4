#pragma once
// The extent of what an SVG file draws, around its registration point (its own
// (0, 0)): what the art library needs of a picture before it is drawn.

#include <optional>
#include <string>

#include "stage/geometry.hpp"

namespace zv::render {

// Measures one SVG file, without keeping it.
std::optional<stage::Rect> measureSvg(const std::string& path, std::string* error = nullptr);

}  // namespace zv::render
