#pragma once
// Inside render (and its own tests) only: the Cairo surface and context of a frame.

#include <cairo.h>

#include "render/image_frame.hpp"

namespace zv::render {

struct FrameAccess {
    static cairo_surface_t* surface(const ImageFrame& frame);
    static cairo_t* context(const ImageFrame& frame);
};

}  // namespace zv::render
