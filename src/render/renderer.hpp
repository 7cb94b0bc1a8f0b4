#pragma once
// Draws a display tree, or a whole stage as its window shows it, with Cairo.

#include <cairo.h>

#include "render/effect_cache.hpp"
#include "render/lottie_player.hpp"
#include "render/surface_pool.hpp"
#include "render/svg_art.hpp"
#include "stage/display_object.hpp"
#include "stage/stage.hpp"

namespace zv::render {

class Renderer {
  public:
    // Installs the Pango text measurer, so that text bounds are what is drawn.
    Renderer();

    // The background colour over the whole target, then the root under the stage
    // transform of the window, not clipped to the design area. `seconds` is the
    // render clock that outside animations play by.
    void renderStage(cairo_t* cr, const stage::Stage& stage, double seconds);

    // Draws a tree with cr's current matrix as the space of the root's parent.
    // Filter sizes are in stage units times `pixelsPerUnit`.
    void renderTree(cairo_t* cr, const stage::DisplayObject& root, double pixelsPerUnit,
                    double seconds);

    SvgArt& art() { return art_; }

    // Whether the last frame drew something that moves with the render clock (an
    // outside animation): the next frame differs even from an unchanged stage.
    bool drewMovingContent() const { return animations_.moving(); }
    // How often a glowing or tinted group was drawn afresh and kept, and how often
    // its kept picture was painted instead.
    const EffectCache::Counts& effectCounts() const { return effects_.counts(); }

  private:
    class Painter;

    SvgArt art_;
    LottiePlayer animations_;
    SurfacePool surfaces_;  // before the cache, whose pictures give their buffers back to it
    EffectCache effects_;
    double pixelsPerUnit_ = 1;
    double seconds_ = 0;
};

}  // namespace zv::render
