/*
 * Takes image surfaces from a SurfacePool, paints on them, gives them back and checks that a
 * buffer used again shows none of the old ink. Destroying a surface is what gives its buffer back,
 * so freeBuffers() rises after cairo_surface_destroy and falls when acquire() uses the buffer
 * again. endFrame() drops a buffer that went a whole frame unused.
 */
#include "render/surface_pool.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zv::render {
namespace {

void paintOpaque(cairo_surface_t* s, double x, double y, double w, double h) {
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_destroy(cr);
}

// Flushes first because cairo may hold drawing back until then, and steps by stride since a row
// may be longer than its pixels. Each pixel is read as 32 bits, so it counts as soon as one
// channel, alpha included, is not zero.
int inkedPixels(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s), inked = 0;
    for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(s); ++x)
            inked += reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] != 0;
    return inked;
}

TEST(SurfacePool, ABufferComesBackTransparentWhereverItsLastPictureWasInked) {
    struct Case {
        std::string name;
        std::optional<InkedBoxes> inked;  // what the last picture said of itself
        int width, height;                // the next request
    };
    // The boxes repeat the two rectangles painted below. The 70 by 40 request cuts through the
    // second, which spans x 40 to 90 and y 30 to 45.
    const Case cases[] = {
        {"inked boxes known", InkedBoxes{{5, 5, 20, 10}, {40, 30, 50, 15}}, 100, 50},
        {"nothing known", std::nullopt, 100, 50},
        {"a smaller picture over the old rows", InkedBoxes{{5, 5, 20, 10}, {40, 30, 50, 15}}, 70,
         40},
        {"a smaller picture, nothing known", std::nullopt, 70, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePool pool;
        cairo_surface_t* first = pool.acquire(100, 50);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(inkedPixels(first), 0);
        paintOpaque(first, 5, 5, 20, 10);
        paintOpaque(first, 40, 30, 50, 15);
        if (c.inked) SurfacePool::setInked(first, *c.inked);
        cairo_surface_destroy(first);
        ASSERT_EQ(pool.freeBuffers(), 1u);

        cairo_surface_t* next = pool.acquire(c.width, c.height);
        EXPECT_EQ(pool.freeBuffers(), 0u) << "the buffer is used again";
        EXPECT_EQ(inkedPixels(next), 0);
        EXPECT_EQ(SurfacePool::inkedOf(next), nullptr) << "nothing is known of a new picture";
        cairo_surface_destroy(next);
    }
}

TEST(SurfacePool, KeepsBuffersOnlyWhileFramesUseThem) {
    SurfacePool pool;
    cairo_surface_destroy(pool.acquire(64, 64));
    pool.endFrame();
    EXPECT_EQ(pool.freeBuffers(), 1u) << "kept through the frame it was given back in";
    cairo_surface_destroy(pool.acquire(60, 60));
    pool.endFrame();
    EXPECT_EQ(pool.freeBuffers(), 1u) << "used again";
    // Nothing was acquired since the last endFrame(), unlike before the two earlier calls.
    pool.endFrame();
    EXPECT_EQ(pool.freeBuffers(), 0u) << "a whole frame unused";

    // A small picture does not take a buffer many times its size.
    cairo_surface_destroy(pool.acquire(400, 400));
    cairo_surface_t* small = pool.acquire(20, 20);
    EXPECT_EQ(pool.freeBuffers(), 1u);
    cairo_surface_destroy(small);
}

TEST(SurfacePool, ASurfaceMayOutliveItsPool) {
    cairo_surface_t* s;
    {
        SurfacePool pool;
        s = pool.acquire(30, 20);
    }
    paintOpaque(s, 0, 0, 30, 20);
    // 30 by 20 is 600: whole-number edges ink full pixels, and the memory is still there after the
    // pool has gone.
    EXPECT_EQ(inkedPixels(s), 600);
    cairo_surface_destroy(s);  // frees its buffer itself
}

}  // namespace
}  // namespace zv::render
