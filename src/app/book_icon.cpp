#include "app/book_icon.hpp"

#include <SDL.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <cstring>

namespace zv::app {

extern const char kIconSvg[];

IconPixels drawIcon(int size) {
    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(kIconSvg), std::strlen(kIconSvg), &error);
    if (!svg) {
        g_clear_error(&error);
        return nullptr;
    }
    IconPixels pixels(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    cairo_t* cr = cairo_create(pixels.get());
    const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    const bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &error);
    cairo_destroy(cr);
    g_clear_error(&error);
    g_object_unref(svg);
    if (!drawn || cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(pixels.get());
    return pixels;
}

void setWindowIcon(SDL_Window* window) {
    constexpr int kSize = 64;
    IconPixels pixels = drawIcon(kSize);
    if (!pixels) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    // Same layout as Cairo's, but SDL takes colours whole, not premultiplied.
    const unsigned char* from = cairo_image_surface_get_data(pixels.get());
    const int stride = cairo_image_surface_get_stride(pixels.get());
    for (int y = 0; y < kSize; ++y) {
        auto* in = reinterpret_cast<const std::uint32_t*>(from + y * stride);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < kSize; ++x) {
            const std::uint32_t p = in[x], a = p >> 24;
            auto whole = [&](int shift) { return a == 0 ? 0u : (((p >> shift) & 0xFF) * 255 + a / 2) / a; };
            out[x] = a << 24 | whole(16) << 16 | whole(8) << 8 | whole(0);
        }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace zv::app
