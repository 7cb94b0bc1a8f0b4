#include "render/renderer.hpp"

#include <algorithm>
#include <cmath>

#include "render/draw_rules.hpp"
#include "render/pixel_effects.hpp"
#include "render/shape_painter.hpp"
#include "render/text_layout.hpp"
#include "book/art_library.hpp"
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

// Where a subtree can paint, in device pixels, filters' reach included.
Rect deviceBounds(const DisplayObject& o, const Matrix& m, double pixelsPerUnit) {
    Rect r;
    if (auto* c = dynamic_cast<const stage::Container*>(&o)) {
        r = deviceExtent(c->graphics(), m);
        if (o.opaqueBackground()) r = r.united(m.apply(o.localBounds()));
        for (const auto& child : c->children()) {
            if (!isDrawn(*child)) continue;
            if (auto cm = composeForDrawing(m, *child))
                r = r.united(deviceBounds(*child, *cm, pixelsPerUnit));
        }
    } else if (auto* shape = dynamic_cast<const stage::Shape*>(&o)) {
        r = deviceExtent(shape->graphics(), m);
        if (o.opaqueBackground()) r = r.united(m.apply(o.localBounds()));
    } else {
        r = m.apply(ownBounds(o));
    }
    if (r.empty) return r;
    double reach = 0;
    for (const auto& f : o.filters()) reach += glowReach(f, pixelsPerUnit);
    return Rect::of(r.x - reach, r.y - reach, r.width + 2 * reach, r.height + 2 * reach);
}

}  // namespace

Renderer::Renderer() {
    installTextMeasurer();
}

void Renderer::renderStage(cairo_t* cr, const stage::Stage& stage, double seconds) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    setRgb(cr, stage.display().backgroundColor);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (stage.root()) {
        stage::StageTransform t = stage.transform();
        cairo_translate(cr, t.offsetX, t.offsetY);
        cairo_scale(cr, t.scale, t.scale);
        renderTree(cr, *stage.root(), t.scale, seconds);
    }
    cairo_restore(cr);
}

void Renderer::renderTree(cairo_t* cr, const DisplayObject& root, double pixelsPerUnit,
                          double seconds) {
    pixelsPerUnit_ = (pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit)) ? pixelsPerUnit : 1;
    seconds_ = seconds;
    animations_.beginFrame();
    drawObject(cr, root);
    animations_.endFrame();
}

void Renderer::drawObject(cairo_t* cr, const DisplayObject& o) {
    if (!isDrawn(o)) return;
    cairo_matrix_t outer;
    cairo_get_matrix(cr, &outer);
    auto m = composeForDrawing(fromCairo(outer), o);
    if (!m) return;
    double alpha = clampedAlpha(o.alpha());
    bool grouped = alpha < 1 || !o.colorTransform().isIdentity() || !o.filters().empty();
    cairo_save(cr);
    if (grouped) {
        drawGrouped(cr, o, *m, alpha);
    } else {
        cairo_matrix_t cm = toCairo(*m);
        cairo_set_matrix(cr, &cm);
        drawContent(cr, o);
    }
    cairo_restore(cr);
}

void Renderer::drawGrouped(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha) {
    // The group only covers what the subtree can paint: colour and glow work is
    // per pixel, so a full-window group for a small object would be wasteful.
    Rect dev = deviceBounds(o, m, pixelsPerUnit_);
    if (dev.empty) return;
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, std::floor(dev.x) - 2, std::floor(dev.y) - 2, std::ceil(dev.width) + 4,
                    std::ceil(dev.height) + 4);
    cairo_clip(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    if (x2 <= x1 || y2 <= y1) return;
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);

    cairo_push_group(cr);
    drawContent(cr, o);
    cairo_pattern_t* group = cairo_pop_group(cr);

    stage::ColorTransform ct = o.colorTransform();
    auto filters = o.filters();
    if (!ct.isIdentity() || !filters.empty()) {
        cairo_surface_t* surface = nullptr;
        if (cairo_pattern_get_surface(group, &surface) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_t* image = cairo_surface_map_to_image(surface, nullptr);
            if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
                if (!ct.isIdentity()) applyColorTransform(image, ct);
                for (const auto& f : filters) applyGlow(image, f, pixelsPerUnit_);
            }
            cairo_surface_unmap_image(surface, image);
        }
    }
    cairo_set_source(cr, group);
    cairo_paint_with_alpha(cr, alpha);
    cairo_pattern_destroy(group);
}

void Renderer::drawContent(cairo_t* cr, const DisplayObject& o) {
    if (const auto& bg = o.opaqueBackground()) {
        Rect r = o.localBounds();
        if (!r.empty) {
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            setRgb(cr, *bg);
            cairo_fill(cr);
        }
    }
    if (auto* c = dynamic_cast<const stage::Container*>(&o)) {
        paintGraphics(cr, c->graphics());
        for (const auto& child : c->children()) drawObject(cr, *child);
    } else if (auto* shape = dynamic_cast<const stage::Shape*>(&o)) {
        paintGraphics(cr, shape->graphics());
    } else if (auto* text = dynamic_cast<const stage::TextField*>(&o)) {
        TextLayouts::shared().draw(cr, *text);
    } else if (auto* art = dynamic_cast<const stage::Art*>(&o)) {
        art_.draw(cr, art->source());
    } else if (auto* animation = dynamic_cast<const stage::Animation*>(&o)) {
        animations_.draw(cr, *animation, seconds_);
    }
}

}  // namespace zv::render
