#pragma once
// Per-pixel work on a rendered group: colour transforms and the outer glow. Both
// take a Cairo ARGB32 image surface (premultiplied) and change it in place.

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "stage/display_object.hpp"

namespace zv::render {

// A rectangle of whole pixels, in an image's own pixels.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};
// Boxes, none overlapping another, that hold every pixel of an image with some alpha.
using InkedBoxes = std::vector<PixelBox>;

// Applies the transform to straight (un-premultiplied) colour. Fully transparent
// pixels stay transparent, so an alpha offset does not fill the empty space.
void applyColorTransform(cairo_surface_t* image, const stage::ColorTransform& transform);

// Blurs the image's alpha, strengthens and colours it, and puts it beneath the
// image. Blur sizes are in stage units; `pixelsPerUnit` turns them into pixels.
// False when it left the image as it was (no glow to make, not an ARGB32 image);
// else `inked`, when given, tells where the image now holds ink.
bool applyGlow(cairo_surface_t* image, const stage::GlowFilter& glow, double pixelsPerUnit,
               InkedBoxes* inked = nullptr);

// Puts the picture's pixels in `boxes` (its own pixels) over the target's, as
// Cairo's OVER does, pixel for pixel the same: both ARGB32 images, placed by
// their device offsets, the boxes cut to `clip` (target device pixels). False,
// having changed nothing, when either is not such an image.
bool compositeOver(cairo_surface_t* target, cairo_surface_t* picture, const InkedBoxes& boxes,
                   const PixelBox& clip);

// Calls `work` on runs of the boxes, of about equal pixels, on the renderer's
// helper threads and this one, and returns when all are done: for work in which
// no box touches another's pixels. One run when the boxes hold few pixels.
void inRunsOfBoxes(const InkedBoxes& boxes, const std::function<void(const PixelBox*, std::size_t)>& work);

// For tests: the glow's and the compositing's loops as built for the baseline
// instruction set, even where the processor offers wider vectors; both must make
// the same pixels.
void useBaselineGlow(bool baseline);

// For tests: the glow's rows handed out in pieces of this many (bands, for its
// vertical passes) whatever the picture's size; 0, as the renderer chooses. Every
// split must make the same pixels.
void splitGlowRows(int rows);

// How far, in pixels, a glow reaches beyond what it surrounds.
double glowReach(const stage::GlowFilter& glow, double pixelsPerUnit);

}  // namespace zv::render
