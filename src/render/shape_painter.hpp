#pragma once
// Replays a list of vector drawing commands into Cairo.

#include <cairo.h>

#include <cstdint>
#include <optional>

#include <vector>

#include "render/pixel_effects.hpp"
#include "stage/graphics.hpp"

namespace zv::render {

// What the renderer knows of the frame it paints on: that every pixel outside the
// boxes painted so far holds one opaque colour. An opaque fill of exactly that
// colour over such pixels changes none that it covers wholly; a pixel it covers in
// part Cairo blends, and not always back to the same colour (it may be one off), so
// such a fill is left out only when it covers every pixel it touches wholly, or
// when its own opaque border, stroked right after it, covers wholly every pixel
// that it covers in part.
struct PlainTarget {
    std::optional<std::uint32_t> rgb;  // the colour of every pixel outside `painted`
    std::vector<PixelBox> painted;     // whole pixels that may hold anything
    int fillsLeftOut = 0;
    int picturesPasted = 0;
    // Set by the last graphics painted with this knowledge: where it painted, when
    // all it painted was borders over fills left out (not the fills' insides).
    std::optional<std::vector<PixelBox>> borders;

    // Whether every pixel of the box still holds the colour.
    bool bare(const PixelBox& box) const;
    void paintedAt(const PixelBox& box);
    void paintedOn() {
        rgb.reset();
        painted.clear();
    }
    // Whether a fill of this colour and opacity over bare pixels, with
    // `changesOnlyItsColour` (its partly covered pixels are covered again), may be
    // left out.
    bool leavesOut(std::uint32_t color, double alpha, bool changesOnlyItsColour);
};

// The whole pixels that a device area touches, rounded out; empty (no pixels) for
// an empty area, and reaching past any target for one that is not finite.
PixelBox wholePixelsOf(const stage::Rect& deviceArea);

// Whether the rectangle, in the context's user space, lands on whole device pixels
// with edges along the axes: filled, it covers wholly every pixel it touches.
bool fillsWholePixels(cairo_t* cr, const stage::Rect& r);

// Fills and strokes as the commands say: a fill runs from its beginFill to its
// endFill (or the next beginFill, or the end) and is painted under the strokes
// drawn with it; strokes have round caps and joins and take the line style in
// force when each segment was drawn. Circles and rounded rectangles are closed
// subpaths of their own. Fills use the even-odd rule. Commands with numbers that
// are not finite, or that would reach far outside any surface, are skipped. Given
// the surface's colour where the graphics lands (bare), fills that would change
// none of it are left out.
void paintGraphics(cairo_t* cr, const stage::Graphics& graphics, PlainTarget* plain = nullptr);

// Where the commands paint once mapped by `toDevice`: curves by their real extent
// rather than their control points, strokes with their width. Tighter than
// Graphics::bounds(), for sizing offscreen groups.
stage::Rect deviceExtent(const stage::Graphics& graphics, const stage::Matrix& toDevice);

}  // namespace zv::render
