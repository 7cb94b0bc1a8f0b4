// The window back end on SDL's dummy driver, which keeps the window surface in
// memory: no display is needed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "render/cairo_frame.hpp"
#include "render/sdl/sdl_window.hpp"
#include "render/sdl/window_placement.hpp"

namespace zv::render {
namespace {

TEST(WindowPlacement, TheDefaultWindowFitsTheUsableAreaInTheDesignsProportions) {
    struct Case {
        const char* screen;
        WindowRect usable;
        std::optional<WindowRect> requested;
        WindowRect placed;
    };
    // A default window takes 85% of the area in the direction that runs out first, the other side
    // follows from 2050 by 1325, and the result is centred. For 1920 by 1040: height 0.85 * 1040 =
    // 884, width 884 * 2050 / 1325 = 1368, x (1920 - 1368) / 2 = 276, y (1040 - 884) / 2 = 78. The
    // area's own origin is added, as in 1920 + 96 = 2016 on the second screen.
    const Case cases[] = {
        {"1920x1080 less a panel", {0, 0, 1920, 1040}, {}, {276, 78, 1368, 884}},
        {"1366x768 less a panel", {0, 32, 1366, 736}, {}, {199, 87, 968, 626}},
        {"800x600: its width bounds it", {0, 0, 800, 600}, {}, {60, 80, 680, 440}},
        {"a second screen to the right", {1920, 0, 1280, 1024}, {}, {2016, 160, 1088, 703}},
        {"asked for: kept, centred", {0, 0, 1920, 1080}, WindowRect{0, 0, 640, 400}, {640, 340, 640, 400}},
        {"asked for more than fits: top-left on the area", {10, 20, 800, 600}, WindowRect{0, 0, 1230, 795},
         {10, 20, 1230, 795}},
        {"no usable area known", {0, 0, 0, 0}, {}, {0, 0, 1230, 795}},
    };
    EXPECT_EQ(placeWindow({0, 0, 1000, 1000}, {}, {100, 200}).height, 850) << "a tall design";
    EXPECT_EQ(placeWindow({0, 0, 1230, 795}, {}, {0, 0}).width, 1046) << "no design: 1230 by 795";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        WindowRect r = placeWindow(c.usable, c.requested, {2050, 1325});
        EXPECT_EQ(r.x, c.placed.x);
        EXPECT_EQ(r.y, c.placed.y);
        EXPECT_EQ(r.width, c.placed.width);
        EXPECT_EQ(r.height, c.placed.height);
    }
}

// Gives the pixel as 0xRRGGBB whatever order the surface keeps its channels in, since SDL_GetRGB
// decodes it by the surface's format.
std::uint32_t surfacePixel(SDL_Surface* s, int x, int y) {
    auto* row = static_cast<unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    std::uint32_t p = 0;
    std::memcpy(&p, row + x * s->format->BytesPerPixel, sizeof p);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

TEST(SdlWindow, ShowsFramesThroughTheWindowSurfaceWithoutARenderer) {
    // Has to come before the window opens, because SDL reads the variable when its video starts;
    // the 1 replaces a value already set.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    auto window = SdlWindow::open("test", std::nullopt, {2050, 1325}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_TRUE(window->usesWindowSurface());
    stage::Size px = window->pixelSize();
    // Bounded by width: 0.85 * 1024 = 870.4, and 870.4 * 1325 / 2050 = 562.6.
    EXPECT_EQ(px.width, 870);  // the dummy screen is 1024 by 768
    EXPECT_EQ(px.height, 563);

    // Drawn at the window's size, and at a size the window no longer has.
    for (int width : {870, 435}) {
        SCOPED_TRACE(width);
        ImageFrame frame(width, 563);
        cairo_t* cr = FrameAccess::context(frame);
        cairo_set_source_rgb(cr, 1, 0, 0);
        // At width 435 red and blue meet at 217.5; scaled to the window's 870 that is 435, and
        // window column 860 is frame column 430, so the same two probes serve both widths.
        cairo_rectangle(cr, 0, 0, width / 2.0, 563);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_rectangle(cr, width / 2.0, 0, width / 2.0, 563);
        cairo_fill(cr);
        window->present(frame);
        // The window owns this surface, so it is not freed here.
        SDL_Surface* shown = SDL_GetWindowSurface(window->handle());
        ASSERT_TRUE(shown);
        EXPECT_EQ(surfacePixel(shown, 10, 10), 0xFF0000u);
        EXPECT_EQ(surfacePixel(shown, 860, 550), 0x0000FFu);
    }
}

}  // namespace
}  // namespace zv::render
