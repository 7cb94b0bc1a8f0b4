/*
 * Opens each SVG file once through librsvg, keeps the handle or the error text under its path, and
 * paints the picture either from stored pixels or straight into the target. A draw looks up the
 * entry, asks for pixels that match the current matrix, and falls back to direct rendering when
 * none can be had. Measuring goes through the same entries. The stored pixels share one byte
 * budget, which is only given back by the end-of-frame call, so that call has to follow each
 * frame's draws.
 */
#include "render/svg_art.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

namespace zv::render {
namespace {

// Rendered pixels are kept up to this much in all, and a picture up to a
// window-filling one at the design size; larger art is rendered each time it is
// drawn, as is art drawn under more matrices than this in one frame.
constexpr std::size_t kMostRenderedBytes = std::size_t{32} << 20;
// Room for 3,145,728 pixels at four bytes each, for example 2048 by 1536.
constexpr std::size_t kMostPictureBytes = std::size_t{12} << 20;
constexpr std::size_t kMostRenderings = 8;

// Where the document's user space lands so that its (0, 0) stays at the origin.
bool viewportOf(RsvgHandle* h, double out[4]) {
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width, height;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(h, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    // A viewport equal to the viewBox gives scale one and keeps the origin in place: a viewBox of
    // -50 -20 100 40 is drawn from (-50, -20), so user point (0, 0) stays at (0, 0).
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
        out[0] = viewBox.x, out[1] = viewBox.y, out[2] = viewBox.width, out[3] = viewBox.height;
        return true;
    }
    double w = 0, hh = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh) && w > 0 && hh > 0) {
        out[0] = 0, out[1] = 0, out[2] = w, out[3] = hh;
        return true;
    }
    // Last resort for a document with neither a usable viewBox nor a pixel size: the ink of the
    // whole document is measured.
    RsvgRectangle ink, logical;
    if (rsvg_handle_get_geometry_for_element(h, nullptr, &ink, &logical, nullptr) &&
        ink.width > 0 && ink.height > 0) {
        out[0] = ink.x, out[1] = ink.y, out[2] = ink.width, out[3] = ink.height;
        return true;
    }
    return false;
}

RsvgRectangle asRect(const double v[4]) {
    return RsvgRectangle{v[0], v[1], v[2], v[3]};
}

// What the picture draws around its registration point: its ink, or its viewport
// when it draws nothing.
stage::Rect drawnExtent(RsvgHandle* h, const double v[4]) {
    RsvgRectangle viewport = asRect(v), ink, logical;
    if (rsvg_handle_get_geometry_for_layer(h, nullptr, &viewport, &ink, &logical, nullptr) &&
        ink.width > 0 && ink.height > 0)
        return stage::Rect::of(ink.x, ink.y, ink.width, ink.height);
    return stage::Rect::of(viewport.x, viewport.y, viewport.width, viewport.height);
}

}  // namespace

SvgArt::~SvgArt() {
    for (auto& [path, e] : cache_)
        if (e.handle) g_object_unref(e.handle);
}

// Failures are stored as well, with their message and a null handle. The reference stays good
// while other paths are added, since map nodes do not move.
SvgArt::Entry& SvgArt::entry(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    Entry e;
    GError* error = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!h) {
        e.error = path + ": " + (error ? error->message : "cannot read the picture");
        if (error) g_error_free(error);
    } else if (!viewportOf(h, e.viewport)) {
        e.error = path + ": the picture has no size";
        g_object_unref(h);
    } else {
        e.handle = h;
    }
    return cache_.emplace(path, std::move(e)).first->second;
}

bool SvgArt::draw(cairo_t* cr, const std::string& path) {
    Entry& e = entry(path);
    if (!e.handle) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The whole pixel of the target that the registration point falls in places the
    // rendered pixels; the rest of the translation is rendered into them.
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(cairo_get_target(cr), &ox, &oy);
    // With no device offset, a translation of 10.25 gives left 10 and leaves 0.25 to be rendered
    // in. A move by whole pixels therefore finds the same stored pixels again.
    const double left = std::floor(m.x0 + ox) - ox, top = std::floor(m.y0 + oy) - oy;
    const double within[6] = {m.xx, m.yx, m.xy, m.yy, m.x0 - left, m.y0 - top};
    if (cairo_surface_t* pixels = rendered(e, within)) {
        cairo_save(cr);
        // The pixels already hold scale and turn, so they are painted without the matrix, on whole
        // device pixels, and need no resampling.
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, pixels, left, top);
        cairo_paint(cr);
        cairo_restore(cr);
        return true;
    }
    RsvgRectangle viewport = asRect(e.viewport);
    return rsvg_handle_render_document(e.handle, cr, &viewport, nullptr);
}

cairo_surface_t* SvgArt::rendered(Entry& e, const double matrix[6]) {
    for (Rendered& r : e.rendered) {
        // The match is exact: the slightest change of scale, turn or subpixel position makes
        // another rendering.
        if (std::equal(matrix, matrix + 6, r.matrix)) {
            r.used = true;
            return r.pixels.get();
        }
    }
    if (e.rendered.size() >= kMostRenderings) return nullptr;
    if (!e.extent) {
        e.extent = drawnExtent(e.handle, e.viewport)
                       .united(stage::Rect::of(e.viewport[0], e.viewport[1], e.viewport[2],
                                               e.viewport[3]));
    }
    // A pixel more on each side for the antialiasing of edges on the extent.
    const stage::Rect d =
        stage::Matrix{matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]}.apply(
            *e.extent);
    // An extent from -3.2 to 20.5 gives x0 = -5 and a right edge of 22, so 27 pixels.
    const double x0 = std::floor(d.x) - 1, y0 = std::floor(d.y) - 1;
    const double w = std::ceil(d.right()) + 1 - x0, h = std::ceil(d.bottom()) + 1 - y0;
    // Written as a negated test so that NaN sizes are refused too; the byte limit also keeps both
    // sides within int for the casts below.
    if (!(w >= 1 && h >= 1 && w * h * 4 <= static_cast<double>(kMostPictureBytes))) return nullptr;
    const auto bytes = static_cast<std::size_t>(w * h * 4);
    if (renderedBytes_ + bytes > kMostRenderedBytes) return nullptr;
    std::unique_ptr<cairo_surface_t, SurfaceRelease> pixels(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h)));
    if (cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // Device point (x0, y0) lands on the first pixel. The offset also holds when the surface is a
    // source, so draw can place it by the registration point's pixel alone.
    cairo_surface_set_device_offset(pixels.get(), -x0, -y0);
    cairo_t* cr = cairo_create(pixels.get());
    cairo_matrix_t m;
    cairo_matrix_init(&m, matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]);
    cairo_set_matrix(cr, &m);
    RsvgRectangle viewport = asRect(e.viewport);
    const bool drawn = rsvg_handle_render_document(e.handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    if (!drawn) return nullptr;
    cairo_surface_flush(pixels.get());
    ++renderings_;
    Rendered r;
    std::copy(matrix, matrix + 6, r.matrix);
    r.pixels = std::move(pixels);
    r.bytes = bytes;
    // Charged only once rendering has succeeded, so the early returns above leave the budget
    // untouched.
    renderedBytes_ += bytes;
    e.rendered.push_back(std::move(r));
    return e.rendered.back().pixels.get();
}

void SvgArt::endFrame() {
    for (auto& [path, e] : cache_) {
        // A rendering goes once a whole frame passes without it; its bytes are returned as it is
        // dropped, and the survivors start the next frame unmarked.
        std::erase_if(e.rendered, [this](const Rendered& r) {
            if (!r.used) renderedBytes_ -= r.bytes;
            return !r.used;
        });
        for (Rendered& r : e.rendered) r.used = false;
    }
}

std::optional<stage::Rect> SvgArt::bounds(const std::string& path, std::string* error) {
    Entry& e = entry(path);
    if (!e.handle) {
        if (error) *error = e.error;
        return std::nullopt;
    }
    return drawnExtent(e.handle, e.viewport);
}

std::optional<stage::Rect> measureSvg(const std::string& path, std::string* error) {
    SvgArt art;
    return art.bounds(path, error);
}

}  // namespace zv::render
