#include "render/svg_art.hpp"

#include <librsvg/rsvg.h>

namespace zv::render {
namespace {

// Where the document's user space lands so that its (0, 0) stays at the origin.
bool viewportOf(RsvgHandle* h, double out[4]) {
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width, height;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(h, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
        out[0] = viewBox.x, out[1] = viewBox.y, out[2] = viewBox.width, out[3] = viewBox.height;
        return true;
    }
    double w = 0, hh = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh) && w > 0 && hh > 0) {
        out[0] = 0, out[1] = 0, out[2] = w, out[3] = hh;
        return true;
    }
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

}  // namespace

SvgArt::~SvgArt() {
    for (auto& [path, e] : cache_)
        if (e.handle) g_object_unref(e.handle);
}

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
    RsvgRectangle viewport = asRect(e.viewport);
    return rsvg_handle_render_document(e.handle, cr, &viewport, nullptr);
}

std::optional<stage::Rect> SvgArt::bounds(const std::string& path, std::string* error) {
    Entry& e = entry(path);
    if (!e.handle) {
        if (error) *error = e.error;
        return std::nullopt;
    }
    RsvgRectangle viewport = asRect(e.viewport), ink, logical;
    if (rsvg_handle_get_geometry_for_layer(e.handle, nullptr, &viewport, &ink, &logical, nullptr) &&
        ink.width > 0 && ink.height > 0)
        return stage::Rect::of(ink.x, ink.y, ink.width, ink.height);
    return stage::Rect::of(viewport.x, viewport.y, viewport.width, viewport.height);
}

std::optional<stage::Rect> measureSvg(const std::string& path, std::string* error) {
    SvgArt art;
    return art.bounds(path, error);
}

}  // namespace zv::render
