#pragma once
// Pictures of small shapes drawn straight onto bare pixels of the frame (pixels
// that hold only the background colour), kept from one frame to the next while
// the shape, its place and the colour stay the same: copied in, they are the
// pixels that drawing the shape there gives, for a fraction of its cost.
//
// The picture is the frame's own pixels over the shape's box once it was drawn
// there: what was bare before it holds exactly what the shape made of it.

#include <cairo.h>

#include <cstdint>

#include "render/draw_list.hpp"
#include "render/effect_cache.hpp"
#include "render/pixel_effects.hpp"

namespace zv::render {

class BarePictures : public KeptPictures {
  public:
    // Copies in the shape's kept picture over `box` (whole pixels inside the
    // frame, each holding `rgb`, where all the shape paints lands) if it was drawn
    // the same way before, and says so. If not, `key` is what the caller keeps it
    // under once it has drawn it, empty when it cannot be kept.
    bool copyIn(cairo_t* frame, const DrawnObject& d, std::uint32_t rgb, const PixelBox& box, Key& key);
    // Keeps the frame's pixels over `box`, which the shape has just been drawn over.
    void keep(cairo_t* frame, const DrawnObject& d, Key key, const PixelBox& box);
};

}  // namespace zv::render
