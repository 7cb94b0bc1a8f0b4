#pragma once
// Draws a display tree, or a whole stage as its window shows it, into a frame. The
// libraries it draws with stay inside render.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "render/image_frame.hpp"
#include "stage/display_object.hpp"
#include "stage/stage.hpp"

namespace zv::render {

class SvgArt;
class TextLayouts;

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The background colour over the whole frame, then the root under the stage
    // transform of the window, not clipped to the design area. `seconds` is the
    // render clock that outside animations play by. Texts are drawn from the
    // layouts of the stage's text measurer when it is a render::TextMeasurer.
    void renderStage(ImageFrame& frame, const stage::Stage& stage, double seconds);

    // Draws a tree over what the frame holds, with the frame's current matrix (the
    // identity unless render's own tests set one) as the space of the root's
    // parent. Filter sizes are in stage units times `pixelsPerUnit`. Texts are
    // drawn from the renderer's own layouts.
    void renderTree(ImageFrame& frame, const stage::DisplayObject& root, double pixelsPerUnit,
                    double seconds);

    SvgArt& art();

    // Whether the last frame drew something that moves with the render clock (an
    // outside animation): the next frame differs even from an unchanged stage.
    bool drewMovingContent() const;

    // How often a glowing or tinted group was drawn afresh and kept, and how often
    // its kept picture was painted instead.
    struct EffectCounts {
        std::size_t made = 0;
        std::size_t reused = 0;
    };
    EffectCounts effectCounts() const;

    // How many opaque fills the last frame left out because they would have
    // repainted the background colour over itself, changing no pixel.
    int fillsLeftOut() const { return fillsLeftOut_; }
    // How many small shapes on bare background the last frame copied in from their
    // kept pictures.
    int picturesPasted() const { return picturesPasted_; }

  private:
    class Painter;
    struct Parts;
    void draw(ImageFrame& frame, const stage::DisplayObject& root, double pixelsPerUnit, double seconds,
              TextLayouts& text, std::optional<std::uint32_t> plainColor);
    TextLayouts& ownText();

    std::unique_ptr<Parts> parts_;
    std::unique_ptr<TextLayouts> ownText_;  // made when first needed
    TextLayouts* text_ = nullptr;            // the layouts of the frame being drawn
    double pixelsPerUnit_ = 1;
    double seconds_ = 0;
    int fillsLeftOut_ = 0;
    int picturesPasted_ = 0;
};

}  // namespace zv::render
