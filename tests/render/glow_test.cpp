/*
 * Checks the glow effect and the painting of kept pictures against slower or independent
 * references. The cache tests draw a scene repeatedly through one renderer, read its running
 * counts of pictures made and reused, and compare the frame with that of a new renderer. The pixel
 * test compares applyGlow with a plain version in doubles, then repeats it split into row pieces
 * with and without helper threads. The last test does the same for compositeOver, with Cairo
 * itself as the reference. The loop choice, row split and helper count are shared settings, so the
 * tests put them back after changing them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "canvas.hpp"
#include "render/pixel_effects.hpp"
#include "render/pixel_workers.hpp"
#include "stage/container.hpp"
#include "stage/graphics.hpp"
#include "stage/text_field.hpp"

namespace zv::render {
namespace {

using namespace zv::stage;
using test::Canvas;

// Not a whole number of the 16-pixel blocks that the glow looks for ink in.
constexpr int kW = 163, kH = 110;
// Colour, alpha, horizontal blur, vertical blur, strength, quality. At one pixel per unit a blur
// of 10 is a radius of 5, so a box 11 pixels wide, run three times.
const GlowFilter kStrokeGlow{0x00F0FF, 1, 10, 10, 10, 3};

// Clears first, so a second call replaces the path rather than adding to it. With equal arguments
// it rebuilds the same commands, which is how a case below redraws without changing anything.
void drawCurve(Graphics& g, double y, std::uint32_t color = 0x1D3557) {
    g.clear();
    g.lineStyle(4, color);
    g.moveTo(15, y);
    g.cubicCurveTo(50, y - 25, 100, y + 30, 140, y + 3);
}

std::shared_ptr<Shape> glowingCurve(double y) {
    auto s = std::make_shared<Shape>();
    drawCurve(s->graphics(), y);
    s->setFilters({kStrokeGlow});
    return s;
}

// A root with one glowing curve, drawn by a renderer that keeps pictures.
struct Scene {
    std::shared_ptr<Container> root = std::make_shared<Container>();
    std::shared_ptr<Shape> curve = glowingCurve(50);
    double pixelsPerUnit = 1;
    // Holds the renderer too, so kept pictures and their counts last from one draw to the next;
    // clearing the canvas wipes only its pixels.
    Canvas canvas{kW, kH};

    Scene() { root->addChild(curve); }
    void draw() {
        // Without this the half-transparent glow would pile up over the last frame, and no
        // comparison with a fresh canvas would hold.
        canvas.clear();
        canvas.draw(*root, pixelsPerUnit);
    }
    // What a renderer that has kept nothing draws now.
    int differenceFromFresh() {
        // Uses the scene as it stands now, so call it after draw(); if something changed in
        // between, the two canvases would show different states.
        Canvas fresh(kW, kH);
        fresh.draw(*root, pixelsPerUnit);
        return canvas.maxDifference(fresh);
    }
};

TEST(GlowCache, AGlowIsRedrawnWhenWhatItShowsChangesAndNotOtherwise) {
    struct Case {
        std::string name;
        std::function<void(Scene&)> change;
        bool redrawn;
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}, false},
        {"the same path drawn again", [](Scene& s) { drawCurve(s.curve->graphics(), 50); }, false},
        {"opacity, applied to the kept picture", [](Scene& s) { s.curve->setAlpha(0.4); }, false},
        {"a sibling added",
         [](Scene& s) {
             // Carries no filter, so it adds to neither count and the curve's picture should still
             // be reused.
             auto other = std::make_shared<Shape>();
             drawCurve(other->graphics(), 90);
             s.root->addChild(other);
         },
         false},
        {"the path", [](Scene& s) { drawCurve(s.curve->graphics(), 52); }, true},
        {"a shorter path, drawn in the old picture's memory",
         [](Scene& s) {
             // The same sequence of calls as drawCurve with other numbers: only the values in the
             // commands tell this path from the one before.
             Graphics& g = s.curve->graphics();
             g.clear();
             g.lineStyle(4, 0x1D3557);
             g.moveTo(15, 50);
             g.cubicCurveTo(40, 30, 60, 75, 85, 52);
         },
         true},
        {"the line colour", [](Scene& s) { drawCurve(s.curve->graphics(), 50, 0xE76F51); }, true},
        {"the glow colour",
         [](Scene& s) {
             s.curve->setFilters({GlowFilter{0xFF0000, 1, 10, 10, 10, 3}});
         },
         true},
        {"the glow blur",
         [](Scene& s) {
             // Only the vertical blur differs, 10 to 4, so a comparison that looked at one blur
             // alone would miss it.
             s.curve->setFilters({GlowFilter{0x00F0FF, 1, 10, 4, 10, 3}});
         },
         true},
        {"a tint", [](Scene& s) { s.curve->setColorTransform(ColorTransform::solid(0x00FF00)); },
         true},
        {"moved by half a pixel", [](Scene& s) { s.curve->setX(0.5); }, true},
        {"the parent turned", [](Scene& s) { s.root->setRotation(3); }, true},
        {"the pixel scale", [](Scene& s) { s.pixelsPerUnit = 0.8; }, true},
        {"away for a frame, then back",
         [](Scene& s) {
             // The frame drawn while hidden moves neither count, but the picture goes unused in it
             // and is dropped, so the next draw has to make it again.
             s.curve->setVisible(false);
             s.draw();
             s.curve->setVisible(true);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        // The first draw makes the picture and the second reuses it, giving the made 1, reused 1
        // that the counts after the change are measured from.
        scene.draw();
        scene.draw();
        auto counts = [&] { return scene.canvas.renderer.effectCounts(); };
        ASSERT_EQ(counts().made, 1u);
        ASSERT_EQ(counts().reused, 1u);
        c.change(scene);
        scene.draw();
        // The counts run on from the start of the scene: a redraw gives made 2, reused 1, and a
        // reuse gives made 1, reused 2. Checking both shows that the curve was counted exactly
        // once in the third frame.
        EXPECT_EQ(counts().made, c.redrawn ? 2u : 1u);
        EXPECT_EQ(counts().reused, c.redrawn ? 1u : 2u);
        // Catches a stale picture even where the counts look right; one step per channel is
        // allowed.
        EXPECT_LE(scene.differenceFromFresh(), 1);
    }
}

TEST(GlowCache, NestedGlowsShowWhatAFreshDrawShows) {
    Scene scene;
    auto group = std::make_shared<Container>();
    group->setFilters({GlowFilter{0xFF00FF, 0.7, 6, 6, 2, 2}});
    auto still = glowingCurve(30);
    auto tinted = glowingCurve(80);
    tinted->setColorTransform(ColorTransform::solid(0xFFAA00));
    group->addChild(still);
    group->addChild(tinted);
    group->setAlpha(0.8);
    scene.root->addChild(group);
    scene.draw();
    auto counts = [&] { return scene.canvas.renderer.effectCounts(); };
    // The lone curve, the two curves in the group, and the group itself.
    EXPECT_EQ(counts().made, 4u);
    scene.draw();
    EXPECT_EQ(counts().reused, 2u);  // the curve and the group, whose children are not visited
    EXPECT_LE(scene.differenceFromFresh(), 1);

    // The children's pictures went unpainted inside the group's and were dropped.
    tinted->setY(4);
    // Moving one child makes the group's picture stale, and both children need theirs again: 4 + 3
    // = 7 made. Only the lone curve is reused, 2 + 1 = 3.
    scene.draw();
    EXPECT_EQ(counts().made, 7u);
    EXPECT_EQ(counts().reused, 3u);
    EXPECT_LE(scene.differenceFromFresh(), 1);
}

// The label's glow shows in neither count: after two frames the curve alone accounts for made 1
// and reused 1.
TEST(GlowCache, TextUnderAGlowIsDrawnAfreshEveryFrame) {
    Scene scene;
    auto label = std::make_shared<Container>();
    auto text = std::make_shared<TextField>();
    text->setText("سرعت");
    text->setFormat(TextFormat{24, false});
    label->addChild(text);
    label->setFilters({kStrokeGlow});
    scene.root->addChild(label);
    scene.draw();
    scene.draw();
    auto counts = [&] { return scene.canvas.renderer.effectCounts(); };
    EXPECT_EQ(counts().made, 1u);  // only the curve
    EXPECT_EQ(counts().reused, 1u);
    EXPECT_LE(scene.differenceFromFresh(), 1);
}

// The glow as its rule reads, done plainly in doubles: every pixel's alpha, box-blurred
// `quality` times (horizontal then vertical, nothing beyond the image), strengthened,
// coloured and put beneath.
void plainGlow(std::vector<std::uint32_t>& px, int w, int h, const GlowFilter& f, double ppu) {
    // Half the blur in pixels, rounded down; below one pixel there is no blur in that direction. A
    // blur of 17 at scale 1 gives 8.5, so 8 and a box of 17; a blur of 3 gives 1 and a box of 3.
    // The cap comes before the cast, so a huge blur cannot overflow the int.
    auto radius = [&](double blur) {
        double r = blur * ppu / 2;
        return r >= 1 ? static_cast<int>(std::min(r, 1000.0)) : 0;
    };
    int rx = radius(f.blurX), ry = radius(f.blurY);
    std::vector<double> m(px.size()), t(px.size());
    // Only alpha is blurred; the drawing's own colours play no part in the glow.
    for (std::size_t i = 0; i < px.size(); ++i) m[i] = (px[i] >> 24) / 255.0;
    for (int pass = 0; pass < std::clamp(f.quality, 0, 15); ++pass) {
        for (int dir = 0; dir < 2; ++dir) {
            int r = dir == 0 ? rx : ry;
            if (r == 0) continue;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    double sum = 0;
                    for (int k = -r; k <= r; ++k) {
                        int sx = dir == 0 ? x + k : x, sy = dir == 0 ? y : y + k;
                        // Pixels beyond the image add nothing, yet the divisor stays 2r + 1, so
                        // the glow weakens at the sides. With r = 5, the first pixel of a solid
                        // row counts 6 of 11.
                        if (sx >= 0 && sx < w && sy >= 0 && sy < h) sum += m[sy * w + sx];
                    }
                    t[y * w + x] = sum / (2 * r + 1);
                }
            // Each sweep reads m and writes t, so no pixel is averaged from already blurred
            // neighbours; the swap makes the result the next sweep's input.
            m.swap(t);
        }
    }
    double strength = std::clamp(f.strength, 0.0, 255.0), alpha = std::clamp(f.alpha, 0.0, 1.0);
    for (std::size_t i = 0; i < px.size(); ++i) {
        std::uint32_t p = px[i];
        // The last factor puts the glow beneath: it fills only what the drawing leaves uncovered.
        // Where the strengthened mask is full and the glow opaque, a pixel of alpha 128 gets 127
        // more and reaches 255, while an opaque pixel gets nothing.
        double k = std::min(1.0, m[i] * strength) * alpha * (1 - (p >> 24) / 255.0);
        auto channel = [&](int shift, double full) {
            int v = static_cast<int>((p >> shift) & 0xFF) + static_cast<int>(std::lround(full * k));
            return static_cast<std::uint32_t>(std::min(v, 255));
        };
        // Alpha comes first because each colour is then held to it: a premultiplied colour may not
        // exceed its alpha, and the channels are rounded separately.
        std::uint32_t a = channel(24, 255);
        auto color = [&](int shift) {
            return std::min(channel(shift, (f.color >> shift) & 0xFF), a);
        };
        px[i] = (a << 24) | (color(16) << 16) | (color(8) << 8) | color(0);
    }
}

// Row by row without padding, so pixel (x, y) is at y * kW + x. The canvas must be kW by kH.
std::vector<std::uint32_t> pixelsOf(const Canvas& c) {
    std::vector<std::uint32_t> px;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            auto p = c.at(x, y);
            px.push_back(std::uint32_t(p.a) << 24 | std::uint32_t(p.r) << 16 |
                         std::uint32_t(p.g) << 8 | std::uint32_t(p.b));
        }
    return px;
}

TEST(Glow, MatchesItsRuleDonePlainly) {
    struct Case {
        std::string name;
        GlowFilter glow;
        // Goes to the glow only; the shape itself is drawn at scale 1. At 2, a blur of 8 has a
        // radius of 8 instead of 4.
        double pixelsPerUnit;
        std::function<void(Graphics&)> draw;
    };
    auto curve = [](Graphics& g) { drawCurve(g, 50); };
    auto atTheEdge = [](Graphics& g) {  // the blur is cut at the image's sides
        g.beginFill(0x3366CC, 0.6);
        g.drawRoundRect(-5, 70, 60, 50, 10, 10);
        g.drawCircle(150, 20, 18);
        g.endFill();
    };
    auto marksAlongARow = [](Graphics& g) {  // rows with ink in places far apart
        g.beginFill(0x3366CC);
        // Centres at 12, 80 and 148 with radii 3, 4 and 5. A blur of 4 spreads two pixels a pass
        // and leaves the marks apart; a blur of 40 spreads twenty, and two passes close the gaps
        // of about 60.
        for (int i = 0; i < 3; ++i) g.drawCircle(12 + 68 * i, 55, 3 + i);
        g.endFill();
    };
    // In the tall case a blur of 240 is a radius of 120, more than the 110 rows, so the box at
    // every row takes in the whole column.
    const Case cases[] = {
        {"the book's stroke glow", kStrokeGlow, 1, curve},
        {"marks apart along a row", {0xFFFF00, 1, 4, 12, 3, 2}, 1, marksAlongARow},
        {"marks apart, a blur that joins them", {0xFFFF00, 1, 40, 4, 3, 2}, 1, marksAlongARow},
        {"at twice the pixels", {0xFF8000, 0.8, 8, 8, 2, 1}, 2, curve},
        {"cut at the edges, uneven blur", {0x00FF00, 1, 3, 17, 4, 2}, 1, atTheEdge},
        {"a wide blur of many passes", {0xFFFFFF, 0.5, 22, 22, 30, 6}, 1, curve},
        {"a box taller than the picture", {0x00FFFF, 1, 6, 240, 40, 2}, 1, curve},
        {"no blur", {0xFF0000, 1, 10, 10, 1.5, 0}, 1, atTheEdge},
    };
    for (bool baseline : {false, true}) {
        useBaselineGlow(baseline);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + (baseline ? ", baseline loops" : ""));
            Shape shape;
            c.draw(shape.graphics());
            Canvas canvas(kW, kH);
            canvas.draw(shape);
            // Taken before applyGlow changes the canvas, since the plain version must start from
            // the same unglowed drawing.
            auto expected = pixelsOf(canvas);
            plainGlow(expected, kW, kH, c.glow, c.pixelsPerUnit);
            InkedBoxes boxes;
            ASSERT_TRUE(applyGlow(FrameAccess::surface(canvas.frame), c.glow, c.pixelsPerUnit, &boxes));
            auto got = pixelsOf(canvas);
            // Handed out in pieces of rows, to helper threads or not: the same
            // pixels and boxes as one sweep.
            for (int helpers : {0, 3})
                for (int rows : {1, 7, 40}) {
                    SCOPED_TRACE(std::to_string(helpers) + " helpers, pieces of " + std::to_string(rows) + " rows");
                    PixelWorkers::shared().restart(helpers);
                    splitGlowRows(rows);
                    Canvas split(kW, kH);
                    split.draw(shape);
                    InkedBoxes splitBoxes;
                    ASSERT_TRUE(applyGlow(FrameAccess::surface(split.frame), c.glow, c.pixelsPerUnit, &splitBoxes));
                    EXPECT_EQ(pixelsOf(split), got);
                    // Stops here on a mismatch, as the loop below indexes both lists by the same
                    // i.
                    ASSERT_EQ(splitBoxes.size(), boxes.size());
                    for (std::size_t i = 0; i < boxes.size(); ++i)
                        EXPECT_TRUE(splitBoxes[i].x == boxes[i].x && splitBoxes[i].y == boxes[i].y &&
                                    splitBoxes[i].width == boxes[i].width && splitBoxes[i].height == boxes[i].height);
                }
            // Back to the usual split and helpers, so the next case's reference sweep does not run
            // under the last combination tried.
            splitGlowRows(0);
            PixelWorkers::shared().restart(PixelWorkers::defaultHelpers());
            int worst = 0;
            for (std::size_t i = 0; i < got.size(); ++i)
                for (int shift : {0, 8, 16, 24})
                    worst = std::max(worst, std::abs(int((got[i] >> shift) & 0xFF) -
                                                     int((expected[i] >> shift) & 0xFF)));
            EXPECT_LE(worst, 1);

            // Every pixel with some alpha lies in exactly one of the boxes.
            int outside = 0, twice = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    // A box holds its left and top edges but not its right and bottom ones, so
                    // boxes that touch do not both claim a pixel.
                    int in = 0;
                    for (const PixelBox& b : boxes)
                        in += x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
                    // Overlap counts even on empty pixels, while a pixel outside the boxes counts
                    // only if it has alpha.
                    twice += in > 1;
                    outside += in == 0 && (got[y * kW + x] >> 24) != 0;
                }
            EXPECT_EQ(outside, 0);
            EXPECT_EQ(twice, 0);
        }
    }
    useBaselineGlow(false);
}

}  // namespace
}  // namespace zv::render

namespace zv::render {
namespace {

// Premultiplied pixels of every kind: empty, opaque, and partly covered in between.
cairo_surface_t* noiseImage(int w, int h, unsigned seed) {
    // The caller destroys the surface. Equal sizes and seeds give equal pixels, which lets the
    // targets below start out identical.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            std::uint32_t a = (seed >> 8) % 5 == 0 ? 0 : (seed >> 8) % 5 == 1 ? 255 : (seed >> 16) & 0xFF;
            std::uint32_t p = a << 24;
            // Scaling by alpha keeps each colour within it, as premultiplied pixels require: a
            // byte of 200 at alpha 51 becomes 40.
            for (int shift : {0, 8, 16}) p |= ((((seed >> (shift / 2)) & 0xFF) * a / 255) << shift);
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = p;
        }
    // Cairo has to be told of pixels written behind its back before it uses the surface again.
    cairo_surface_mark_dirty(s);
    return s;
}

TEST(Composite, PutsAPictureOverAsCairoDoesPixelForPixel) {
    struct Case {
        std::string name;
        double pictureX, pictureY;  // where the picture lies on the target
        PixelBox clip;              // target pixels
        // Box (3, 3) of a picture lying at (7, 5) covers the target from (10, 8).
        InkedBoxes boxes;           // picture pixels
    };
    // The 40 by 40 picture keeps 30 by 34 pixels at the near corner and 20 by 20 at the far side.
    // The first case's last box ends at column 41, one past the picture.
    const Case cases[] = {
        {"inside, boxes of odd widths", 7, 5, {0, 0, 90, 70}, {{0, 0, 37, 3}, {3, 3, 9, 8}, {1, 20, 40, 5}}},
        {"cut by the clip", 7, 5, {20, 10, 15, 30}, {{0, 0, 40, 40}}},
        {"over the target's corner", -10, -6, {-100, -100, 500, 500}, {{0, 0, 40, 40}}},
        {"past the target's far side", 70, 50, {0, 0, 90, 70}, {{0, 0, 40, 40}}},
    };
    for (bool baseline : {false, true}) {
        useBaselineGlow(baseline);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (baseline ? ", baseline loops" : ""));
            cairo_surface_t* picture = noiseImage(40, 40, 7);
            // With this offset the picture's first pixel lies at (pictureX, pictureY) in user
            // space, so the Cairo reference can set it as source at 0, 0 and still have it land
            // there.
            cairo_surface_set_device_offset(picture, -c.pictureX, -c.pictureY);
            cairo_surface_t* ours = noiseImage(90, 70, 11);
            cairo_surface_t* theirs = noiseImage(90, 70, 11);
            ASSERT_TRUE(compositeOver(ours, picture, c.boxes, c.clip));
            // The boxes handed out to helper threads: the same pixels.
            cairo_surface_t* split = noiseImage(90, 70, 11);
            PixelWorkers::shared().restart(3);
            splitGlowRows(1);
            ASSERT_TRUE(compositeOver(split, picture, c.boxes, c.clip));
            splitGlowRows(0);
            PixelWorkers::shared().restart(PixelWorkers::defaultHelpers());
            EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(ours), cairo_image_surface_get_data(split),
                                  static_cast<std::size_t>(cairo_image_surface_get_stride(ours)) * 70),
                      0);
            cairo_surface_destroy(split);

            cairo_t* cr = cairo_create(theirs);
            cairo_rectangle(cr, c.clip.x, c.clip.y, c.clip.width, c.clip.height);
            cairo_clip(cr);
            // The boxes form one path, so the second clip is their union, cut by the first clip.
            for (const PixelBox& b : c.boxes)
                cairo_rectangle(cr, b.x + c.pictureX, b.y + c.pictureY, b.width, b.height);
            cairo_clip(cr);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_flush(theirs);

            const auto* a = cairo_image_surface_get_data(ours);
            const auto* b = cairo_image_surface_get_data(theirs);
            const int stride = cairo_image_surface_get_stride(ours);
            int differing = 0;
            // Four bytes at a time, so the count is of pixels, not channels.
            for (int i = 0; i < stride * 70; i += 4) differing += std::memcmp(a + i, b + i, 4) != 0;
            EXPECT_EQ(differing, 0);
            for (cairo_surface_t* s : {picture, ours, theirs}) cairo_surface_destroy(s);
        }
    }
    useBaselineGlow(false);
}

}  // namespace
}  // namespace zv::render
