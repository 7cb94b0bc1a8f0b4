#include "render/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/bare_pictures.hpp"
#include "render/cairo_frame.hpp"
#include "render/draw_list.hpp"
#include "render/effect_cache.hpp"
#include "render/lottie_player.hpp"
#include "render/draw_rules.hpp"
#include "render/pixel_effects.hpp"
#include "render/shape_painter.hpp"
#include "render/surface_pool.hpp"
#include "render/svg_art.hpp"
#include "render/text_layout.hpp"
#include "render/text_measurer.hpp"
#include "stage/art.hpp"
#include "stage/container.hpp"
#include "stage/graphics.hpp"
#include "stage/loader.hpp"
#include "stage/text_field.hpp"

namespace zv::render {
namespace {

using stage::DisplayObject;
using stage::Matrix;
using stage::Rect;

Matrix fromCairo(const cairo_matrix_t& m) {
    return Matrix{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}
cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

void setRgb(cairo_t* cr, std::uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// Text may draw outside its logical box (diacritics, descenders); groups leave room.
Rect ownBounds(const DisplayObject& o) {
    Rect r = o.localBounds();
    if (auto* text = dynamic_cast<const stage::TextField*>(&o); text && !r.empty) {
        double pad = std::clamp(text->format().size, 0.0, 4000.0) * 0.5;
        r = Rect::of(r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad);
    }
    return r;
}

// What an object paints itself, in device pixels, its children aside.
Rect ownDeviceExtent(const DisplayObject& o, const Matrix& m) {
    Rect r;
    if (auto* c = dynamic_cast<const stage::Container*>(&o)) r = deviceExtent(c->graphics(), m);
    else if (auto* shape = dynamic_cast<const stage::Shape*>(&o)) r = deviceExtent(shape->graphics(), m);
    else return m.apply(ownBounds(o));
    if (o.opaqueBackground()) r = r.united(m.apply(o.localBounds()));
    return r;
}

// Where a subtree can paint, in device pixels: what each drawn object paints,
// widened by the reach of its glows and of those above it.
class PaintedArea final : public DrawVisitor {
  public:
    explicit PaintedArea(double pixelsPerUnit) : pixelsPerUnit_(pixelsPerUnit) {}
    Rect area;

    bool enter(const DrawnObject& d) override {
        open_.push_back(ownDeviceExtent(*d.object, d.matrix));
        return true;
    }
    void leave(const DrawnObject& d) override {
        Rect r = open_.back();
        open_.pop_back();
        if (!r.empty) {
            double reach = 0;
            for (const auto& f : d.object->filters()) reach += glowReach(f, pixelsPerUnit_);
            r = Rect::of(r.x - reach, r.y - reach, r.width + 2 * reach, r.height + 2 * reach);
        }
        if (open_.empty()) area = r;
        else open_.back() = open_.back().united(r);
    }

  private:
    double pixelsPerUnit_;
    std::vector<Rect> open_;
};

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t c = toCairo(m);
    cairo_set_matrix(cr, &c);
}

}  // namespace

struct Renderer::Parts {
    SvgArt art;
    LottiePlayer animations;
    SurfacePool surfaces;  // before the cache, whose pictures give their buffers back to it
    EffectCache effects;
    BarePictures bare;
};

// Paints what the walk visits: an object's own content on entering it, so that its
// children lie above; a group is composited on leaving, once its children are in.
class Renderer::Painter final : public DrawVisitor {
  public:
    Painter(Renderer& renderer, cairo_t* cr, PlainTarget& plain) : r_(renderer), cr_(cr), plain_(plain) {
        cairo_surface_t* target = cairo_get_target(cr);
        frame_ = PixelBox{0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
    }
    // Groups left open by a walk that did not finish: their contexts and surfaces go.
    ~Painter() override {
        for (; !pending_.empty(); pending_.pop_back()) {
            cairo_destroy(cr_);
            cr_ = pending_.back().outer;
            cairo_surface_destroy(pending_.back().surface);
        }
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool enter(const DrawnObject& d) override {
        cairo_save(cr_);
        if (d.grouped) plain_.paintedOn();  // its picture will be
        if (d.grouped && openGroup(d) != Opened::Group) {
            cairo_restore(cr_);
            return false;
        }
        if (!d.grouped) setMatrix(cr_, d.matrix);
        if (pending_.empty()) paintOwnOnFrame(d);
        else paintOwn(*d.object, false);
        return true;
    }

    void leave(const DrawnObject& d) override {
        if (d.grouped) composite(*d.object);
        cairo_restore(cr_);
    }

  private:
    enum class Opened { Nothing, FromCache, Group };

    // Each open group, innermost last: the context it was opened from, its surface,
    // and the key under which its picture may be kept.
    struct Pending {
        cairo_t* outer = nullptr;
        cairo_surface_t* surface = nullptr;
        EffectCache::Key key;
        bool keep = false;
    };

    // The group only covers what the subtree can paint: colour and glow work is
    // per pixel, so a full-window group for a small object would be wasteful.
    // Nothing when none of it lands on the target; a kept picture when the subtree
    // shows what it showed when that was made.
    Opened openGroup(const DrawnObject& d) {
        PaintedArea painted(r_.pixelsPerUnit_);
        walkDrawing(d, painted);
        const Rect& dev = painted.area;
        if (dev.empty) return Opened::Nothing;
        cairo_identity_matrix(cr_);
        cairo_rectangle(cr_, std::floor(dev.x) - 2, std::floor(dev.y) - 2, std::ceil(dev.width) + 4,
                        std::ceil(dev.height) + 4);
        cairo_clip(cr_);
        double x1, y1, x2, y2;
        cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
        if (x2 <= x1 || y2 <= y1) return Opened::Nothing;
        Pending pending;
        if (hasPixelEffects(*d.object) && EffectCache::keyOf(d, Rect::of(x1, y1, x2 - x1, y2 - y1),
                                                             r_.pixelsPerUnit_, pending.key)) {
            if (cairo_surface_t* picture = r_.parts_->effects.find(*d.object, pending.key)) {
                paintPicture(picture, clampedAlpha(d.object->alpha()));
                return Opened::FromCache;
            }
            pending.keep = true;
        }
        // The group's surface covers the clip's whole pixels, placed by its device
        // offset, so that every context shares the target's device space.
        const double left = std::floor(x1), top = std::floor(y1);
        pending.surface = r_.parts_->surfaces.acquire(static_cast<int>(std::ceil(x2) - left),
                                               static_cast<int>(std::ceil(y2) - top));
        if (pending.surface == nullptr) return Opened::Nothing;
        cairo_surface_set_device_offset(pending.surface, -left, -top);
        pending.outer = cr_;
        cr_ = cairo_create(pending.surface);
        setMatrix(cr_, d.matrix);
        pending_.push_back(std::move(pending));
        return Opened::Group;
    }

    static bool hasPixelEffects(const DisplayObject& o) {
        return !o.colorTransform().isIdentity() || !o.filters().empty();
    }

    void composite(const DisplayObject& o) {
        Pending pending = std::move(pending_.back());
        pending_.pop_back();
        cairo_destroy(cr_);
        cr_ = pending.outer;
        cairo_surface_t* surface = pending.surface;
        cairo_surface_flush(surface);
        if (hasPixelEffects(o)) {
            stage::ColorTransform ct = o.colorTransform();
            if (!ct.isIdentity()) applyColorTransform(surface, ct);
            // A glow that leaves the picture as it was leaves the last one's boxes true.
            InkedBoxes boxes;
            bool inked = false;
            for (const auto& f : o.filters())
                inked = applyGlow(surface, f, r_.pixelsPerUnit_, &boxes) || inked;
            if (inked) SurfacePool::setInked(surface, std::move(boxes));
            if (pending.keep) r_.parts_->effects.keep(o, std::move(pending.key), surface);
        }
        paintPicture(surface, clampedAlpha(o.alpha()));
        cairo_surface_destroy(surface);
    }

    // A group's picture over the target, under the identity matrix that openGroup
    // left: only its inked boxes, where the glow told them.
    void paintPicture(cairo_surface_t* picture, double alpha) {
        if (const InkedBoxes* inked = SurfacePool::inkedOf(picture)) {
            if (inked->empty()) return;
            // Opaque over whole pixels: written directly, as Cairo would, without
            // its per-box set-up.
            double x1, y1, x2, y2;
            cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
            const bool whole = x1 == std::floor(x1) && y1 == std::floor(y1) && x2 == std::floor(x2) &&
                               y2 == std::floor(y2) && x2 - x1 < 1e9 && y2 - y1 < 1e9;
            if (alpha == 1 && whole &&
                compositeOver(cairo_get_group_target(cr_), picture, *inked,
                              PixelBox{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1),
                                       static_cast<int>(y2 - y1)}))
                return;
            double ox, oy;
            cairo_surface_get_device_offset(picture, &ox, &oy);
            for (const PixelBox& b : *inked)
                cairo_rectangle(cr_, b.x - ox, b.y - oy, b.width, b.height);
            cairo_clip(cr_);
        }
        cairo_set_source_surface(cr_, picture, 0, 0);
        cairo_paint_with_alpha(cr_, alpha);
    }

    // Straight onto the frame: what lands on bare pixels may be left out or copied
    // in from a kept picture, and where it lands is no longer bare.
    void paintOwnOnFrame(const DrawnObject& d) {
        const DisplayObject& o = *d.object;
        if (dynamic_cast<const stage::Art*>(&o) || dynamic_cast<const stage::Animation*>(&o)) {
            plain_.paintedOn();
            paintOwn(o, false);
            return;
        }
        // A text by the ink of its lines where they are drawn, with two pixels for
        // smoothing: its box may be smaller than its text.
        auto* text = dynamic_cast<const stage::TextField*>(&o);
        if (text && !plain_.rgb) {
            paintOwn(o, false);
            return;
        }
        PixelBox box = wholePixelsOf(text ? d.matrix.apply(r_.text_->inkArea(*text)) : ownDeviceExtent(o, d.matrix));
        if (text && box.width > 0) box = PixelBox{box.x - 2, box.y - 2, box.width + 4, box.height + 4};
        const PixelBox shown = within(box, frame_);
        if (shown.width <= 0 && !text) return;  // graphics wholly outside the frame paint nothing
        const bool bare = plain_.bare(shown);
        EffectCache::Key key;
        if (bare && dynamic_cast<const stage::Shape*>(&o) && !o.opaqueBackground()) {
            if (r_.parts_->bare.copyIn(cr_, d, *plain_.rgb, shown, key)) {
                ++plain_.picturesPasted;
                plain_.paintedAt(shown);
                return;
            }
        }
        plain_.borders.reset();
        paintOwn(o, bare);
        if (!key.empty()) r_.parts_->bare.keep(cr_, d, std::move(key), shown);
        if (!plain_.borders) {
            plain_.paintedAt(shown);
            return;
        }
        // A panel's inside stays bare.
        for (const PixelBox& b : *plain_.borders) plain_.paintedAt(within(b, frame_));
    }

    // `bare`: every pixel the object paints holds the frame's known colour.
    void paintOwn(const DisplayObject& o, bool bare) {
        if (const auto& bg = o.opaqueBackground()) {
            Rect r = o.localBounds();
            if (!r.empty && !(bare && plain_.leavesOut(*bg, 1, fillsWholePixels(cr_, r)))) {
                cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
                setRgb(cr_, *bg);
                cairo_fill(cr_);
                bare = false;
            }
        }
        if (auto* c = dynamic_cast<const stage::Container*>(&o)) {
            paintGraphics(cr_, c->graphics(), bare ? &plain_ : nullptr);
        } else if (auto* shape = dynamic_cast<const stage::Shape*>(&o)) {
            paintGraphics(cr_, shape->graphics(), bare ? &plain_ : nullptr);
        } else if (auto* text = dynamic_cast<const stage::TextField*>(&o)) {
            r_.text_->draw(cr_, *text);
        } else if (auto* art = dynamic_cast<const stage::Art*>(&o)) {
            r_.parts_->art.draw(cr_, art->source());
        } else if (auto* animation = dynamic_cast<const stage::Animation*>(&o)) {
            r_.parts_->animations.draw(cr_, *animation, r_.seconds_);
        }
    }

    static PixelBox within(const PixelBox& b, const PixelBox& frame) {
        const int left = std::max(b.x, frame.x), top = std::max(b.y, frame.y);
        const int right = std::min(b.x + b.width, frame.x + frame.width),
                  bottom = std::min(b.y + b.height, frame.y + frame.height);
        return PixelBox{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }

    Renderer& r_;
    cairo_t* cr_;
    PlainTarget& plain_;  // what is known of the frame's target
    PixelBox frame_;
    std::vector<Pending> pending_;
};

Renderer::Renderer() : parts_(std::make_unique<Parts>()) {}
Renderer::~Renderer() = default;

SvgArt& Renderer::art() {
    return parts_->art;
}

bool Renderer::drewMovingContent() const {
    return parts_->animations.moving();
}

Renderer::EffectCounts Renderer::effectCounts() const {
    const EffectCache::Counts& c = parts_->effects.counts();
    return {c.made, c.reused};
}

TextLayouts& Renderer::ownText() {
    if (!ownText_) ownText_ = std::make_unique<TextLayouts>();
    return *ownText_;
}

void Renderer::renderStage(ImageFrame& frame, const stage::Stage& stage, double seconds) {
    cairo_t* cr = FrameAccess::context(frame);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    setRgb(cr, stage.display().backgroundColor);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    fillsLeftOut_ = picturesPasted_ = 0;
    if (stage.root()) {
        stage::StageTransform t = stage.transform();
        cairo_translate(cr, t.offsetX, t.offsetY);
        cairo_scale(cr, t.scale, t.scale);
        auto* measurer = dynamic_cast<const TextMeasurer*>(stage.textMeasurer().get());
        draw(frame, *stage.root(), t.scale, seconds, measurer ? measurer->layouts() : ownText(),
             stage.display().backgroundColor & 0xFFFFFF);
    }
    cairo_restore(cr);
}

void Renderer::renderTree(ImageFrame& frame, const DisplayObject& root, double pixelsPerUnit,
                          double seconds) {
    draw(frame, root, pixelsPerUnit, seconds, ownText(), std::nullopt);
}

void Renderer::draw(ImageFrame& frame, const DisplayObject& root, double pixelsPerUnit, double seconds,
                    TextLayouts& text, std::optional<std::uint32_t> plainColor) {
    cairo_t* cr = FrameAccess::context(frame);
    text_ = &text;
    pixelsPerUnit_ = (pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit)) ? pixelsPerUnit : 1;
    seconds_ = seconds;
    cairo_matrix_t outer;
    cairo_get_matrix(cr, &outer);
    parts_->animations.beginFrame();
    PlainTarget plain;
    plain.rgb = plainColor;
    {
        Painter painter(*this, cr, plain);
        walkDrawing(root, fromCairo(outer), painter);
    }
    fillsLeftOut_ = plain.fillsLeftOut;
    picturesPasted_ = plain.picturesPasted;
    parts_->animations.endFrame();
    parts_->art.endFrame();
    parts_->effects.endFrame();
    parts_->bare.endFrame();
    parts_->surfaces.endFrame();
}

}  // namespace zv::render
