// The input is an overlay file's bytes as the controller's folder holds them: its
// byte-order mark dropped and its text checked as the overlay loader does; a text
// that passes is drawn as the renderer plays it, at its first frame and later,
// without breaking the frame it is drawn in.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "book/overlay_bounds.hpp"
#include "fuzz_support.hpp"
#include "render/lottie_player.hpp"
#include "services/lottie_info.hpp"
#include "services/text_decoding.hpp"
#include "stage/loader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(zv::services::withoutByteOrderMark(
        std::string_view(reinterpret_cast<const char*>(data), size)));
    auto info = zv::services::readLottieInfo(text, [](std::string_view json) { return zv::book::lottieBoundExceeded(json); });
    if (!info) return 0;
    if (!(info->width > 0 && info->height > 0 && info->frameRate > 0 &&
          std::isfinite(info->frameRate) && info->frames() > 0))
        zv::fuzz::finding(
            "an overlay passed the checks with a size, rate or length that cannot play");

    auto animation = std::make_shared<zv::stage::Animation>(
        "fuzz.json", text, info->width, info->height, info->frameRate, info->frames());
    // Pages draw overlays at fixed scales near 1: here at two pixels a unit, and at a
    // scale that brings a large one down to about 256 pixels, though never below the
    // smallest a page reaches (cairo cannot paint a picture shrunk more than about
    // 30,000 times). Only where the player's buffer stays small, so that runs stay quick.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    zv::render::LottiePlayer player;
    auto drawAt = [&](double pixelsPerUnit, std::initializer_list<double> times) {
        const double side = 4096;
        if (std::min(info->width * pixelsPerUnit, side) *
                std::min(info->height * pixelsPerUnit, side) >
            1 << 18)
            return;
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, pixelsPerUnit, pixelsPerUnit);
        for (double seconds : times) {
            player.beginFrame();
            player.draw(cr, *animation, seconds);
            player.endFrame();
        }
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
            zv::fuzz::finding(std::string("drawing the overlay broke the frame: ") +
                              cairo_status_to_string(cairo_status(cr)));
        cairo_destroy(cr);
    };
    drawAt(2, {0});
    drawAt(std::max(256 / std::max(info->width, info->height), 1e-3), {0, 0.5, 1e6});
    cairo_surface_destroy(surface);
    return 0;
}
