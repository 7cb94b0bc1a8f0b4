/*
 * Parses an SVG from memory and renders it over the frame's full width and height, reporting
 * failure if parsing, rendering or the frame itself fails.
 */
#include "render/svg_picture.hpp"

#include <librsvg/rsvg.h>

#include "render/cairo_frame.hpp"

namespace zv::render {

bool drawSvgDocument(std::string_view svg, ImageFrame& frame) {
    if (!frame.ok()) return false;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        g_clear_error(&error);
        return false;
    }
    const RsvgRectangle viewport{0, 0, static_cast<double>(frame.width()), static_cast<double>(frame.height())};
    const bool drawn = rsvg_handle_render_document(handle, FrameAccess::context(frame), &viewport, &error);
    g_clear_error(&error);
    g_object_unref(handle);
    // Cairo may hold drawing back; flushing completes it before the frame's pixels are read
    // directly.
    cairo_surface_flush(FrameAccess::surface(frame));
    return drawn && frame.ok();
}

}  // namespace zv::render
