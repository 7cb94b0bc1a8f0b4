#pragma once
// Per-pixel work on a rendered group: colour transforms and the outer glow. Both
// take a Cairo ARGB32 image surface (premultiplied) and change it in place.

#include <cairo.h>

#include "stage/display_object.hpp"

namespace zv::render {

// Applies the transform to straight (un-premultiplied) colour. Fully transparent
// pixels stay transparent, so an alpha offset does not fill the empty space.
void applyColorTransform(cairo_surface_t* image, const stage::ColorTransform& transform);

// Blurs the image's alpha, strengthens and colours it, and puts it beneath the
// image. Blur sizes are in stage units; `pixelsPerUnit` turns them into pixels.
void applyGlow(cairo_surface_t* image, const stage::GlowFilter& glow, double pixelsPerUnit);

// How far, in pixels, a glow reaches beyond what it surrounds.
double glowReach(const stage::GlowFilter& glow, double pixelsPerUnit);

}  // namespace zv::render
