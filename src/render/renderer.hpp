#pragma once
// Draws a display tree, or a whole stage as its window shows it, with Cairo.

#include <cairo.h>

#include <memory>

#include "render/effect_cache.hpp"
#include "render/lottie_player.hpp"
#include "render/surface_pool.hpp"
#include "render/svg_art.hpp"
#include "stage/display_object.hpp"
#include "stage/stage.hpp"

namespace zv::render {

class TextLayouts;

class Renderer {
  public:
    Renderer();
    ~Renderer();

    // The background colour over the whole target, then the root under the stage
    // transform of the window, not clipped to the design area. `seconds` is the
    // render clock that outside animations play by. Texts are drawn from the
    // layouts of the stage's text measurer when it is a render::TextMeasurer.
    void renderStage(cairo_t* cr, const stage::Stage& stage, double seconds);

    // Draws a tree with cr's current matrix as the space of the root's parent.
    // Filter sizes are in stage units times `pixelsPerUnit`. Texts are drawn from
    // the renderer's own layouts.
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
    void draw(cairo_t* cr, const stage::DisplayObject& root, double pixelsPerUnit, double seconds,
              TextLayouts& text);
    TextLayouts& ownText();

    SvgArt art_;
    LottiePlayer animations_;
    SurfacePool surfaces_;  // before the cache, whose pictures give their buffers back to it
    EffectCache effects_;
    std::unique_ptr<TextLayouts> ownText_;  // made when first needed
    TextLayouts* text_ = nullptr;            // the layouts of the frame being drawn
    double pixelsPerUnit_ = 1;
    double seconds_ = 0;
};

}  // namespace zv::render
