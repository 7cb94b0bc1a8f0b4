/*
 * Checks how SVG pictures and animations reach a canvas. A picture is measured, added to an
 * ArtLibrary and created by its symbol, then drawn by a renderer that keeps rendered pixels
 * between draws and counts its renderings. The tests draw, change the object, draw again, and read
 * the count, the pixels or the cairo status. Animations take their time from the seconds passed to
 * draw, so the tests control it. The status matters because a cairo error sticks to its context
 * and silences later drawing.
 */
#include <gtest/gtest.h>

#include <librsvg/rsvg.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "canvas.hpp"
#include "render/svg_art.hpp"
#include "book/art_library.hpp"
#include "stage/loader.hpp"

namespace zv::render {
namespace {

using namespace zv::stage;
using namespace zv::book;
using test::Canvas;

std::string fixture(const std::string& name) {
    return std::string(ZV_RENDER_FIXTURES) + "/" + name;
}

// A file that can't be opened gives an empty string and no error.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Art, SvgIsMeasuredAndDrawnAroundItsOwnOrigin) {
    auto bounds = measureSvg(fixture("registration.svg"));
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->x, -10, 0.01);
    EXPECT_NEAR(bounds->y, -10, 0.01);
    EXPECT_NEAR(bounds->width, 40, 0.01);
    EXPECT_NEAR(bounds->height, 20, 0.01);

    ArtLibrary library;
    library.add("Piece", fixture("registration.svg"), *bounds);
    auto art = library.create("Piece");
    art->setX(20);
    art->setY(20);
    Canvas canvas(60, 40);
    canvas.draw(*art);
    // The picture's origin is at (20, 20), so canvas (15, 15) is its (-5, -5) and (35, 25) is its
    // (15, 5). (25, 15) is its (5, -5), where nothing is painted.
    auto red = canvas.at(15, 15), blue = canvas.at(35, 25);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(canvas.at(25, 15).a, 0);
}

// The picture drawn by librsvg straight onto the canvas under `m`, as a renderer
// that keeps no pixels would.
void drawDirectly(Canvas& canvas, const std::string& path, const Matrix& m) {
    RsvgHandle* h = rsvg_handle_new_from_file(path.c_str(), nullptr);
    // A failed assertion leaves only this function; the calling test goes on and compares with a
    // blank canvas.
    ASSERT_NE(h, nullptr);
    gboolean hasWidth, hasHeight, hasViewBox;
    RsvgLength width, height;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(h, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    cairo_t* cr = FrameAccess::context(canvas.frame);
    cairo_save(cr);
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    // This replaces the context's matrix and does not multiply it, so `m` must lead all the way to
    // canvas pixels, as concatenatedMatrix() does.
    cairo_set_matrix(cr, &cm);
    // The viewport is the picture's own viewBox, which makes one picture unit one unit under `m`.
    // A fixture drawn this way must therefore declare a viewBox.
    rsvg_handle_render_document(h, cr, &viewBox, nullptr);
    cairo_restore(cr);
    g_object_unref(h);
}

// Kept pixels can be used again while scale, rotation and the fraction of a pixel stay the same.
// From x 20.25 a move by 7 gives 27.25 with the same fraction, but a move by 0.5 gives 20.75 and a
// second rendering.
TEST(Art, IsRenderedOnceForEachScaleAndPlaceWithinAPixel) {
    struct Case {
        std::string name;
        std::function<void(Art&)> change;
        bool renderedAgain;
    };
    const Case cases[] = {
        {"nothing", [](Art&) {}, false},
        {"moved by whole pixels",
         [](Art& a) {
             a.setX(a.x() + 7);
             a.setY(a.y() - 3);
         },
         false},
        {"moved within a pixel", [](Art& a) { a.setX(a.x() + 0.5); }, true},
        {"scaled", [](Art& a) { a.setScaleX(1.5); }, true},
        {"turned", [](Art& a) { a.setRotation(20); }, true},
    };
    const std::string path = fixture("shapes.svg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArtLibrary library;
        library.add("Piece", path, *measureSvg(path));
        auto art = library.create("Piece");
        art->setX(20.25);
        art->setY(12.5);
        Canvas canvas(90, 60);
        canvas.draw(*art);
        ASSERT_EQ(canvas.renderer.art().renderings(), 1u);
        c.change(*art);
        // Without this the first drawing would still show beside the changed one and spoil the
        // comparison below.
        canvas.clear();
        canvas.draw(*art);
        EXPECT_EQ(canvas.renderer.art().renderings(), c.renderedAgain ? 2u : 1u);

        Canvas direct(90, 60);
        drawDirectly(direct, path, art->concatenatedMatrix());
        // Reused pixels must match a direct drawing as closely as fresh ones, within 1. The ink
        // count that follows rules out two blank canvases agreeing.
        EXPECT_LE(canvas.maxDifference(direct), 1);
        EXPECT_GT(direct.ink().pixels, 500);
    }
}

TEST(Art, RenderedPixelsGoWithAFrameThatDoesNotShowThem) {
    ArtLibrary library;
    library.add("Piece", fixture("shapes.svg"), *measureSvg(fixture("shapes.svg")));
    auto art = library.create("Piece");
    auto root = std::make_shared<Container>();
    root->addChild(art);
    Canvas canvas(60, 40);
    canvas.draw(*root);
    art->setVisible(false);
    // This frame doesn't show the art, so its pixels are dropped and the third draw renders it a
    // second time. Had they been kept, the count would stay at 1.
    canvas.draw(*root);
    art->setVisible(true);
    canvas.draw(*root);
    EXPECT_EQ(canvas.renderer.art().renderings(), 2u);
}

TEST(Art, UnreadablePicturesAreReportedAndDrawNothing) {
    for (const char* name : {"broken.svg", "no-such-file.svg"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(measureSvg(fixture(name), &error));
        EXPECT_NE(error.find(name), std::string::npos);
        // Built directly with bounds of the test's own, since measuring has just failed and
        // returned none.
        Art art("Piece", fixture(name), Rect::of(0, 0, 10, 10));
        Canvas canvas(10, 10);
        canvas.draw(art);
        EXPECT_EQ(canvas.status(), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(canvas.ink().pixels, 0);
    }
}

TEST(Art, AnimationPlaysAtItsOwnFrameRateFromWhenItIsFirstShown) {
    // Ten frames at ten a second, fading in from nothing to opaque red.
    auto anim = std::make_shared<Animation>("fade_in.json", readFile(fixture("fade_in.json")), 10,
                                            10, 10, 10);
    Canvas canvas(10, 10);
    // The first call sets the moment the animation counts from, so the calls below depend on their
    // order. Each one wipes the canvas first, or alpha would build up from draw to draw.
    auto alphaAt = [&](double seconds) {
        cairo_t* cr = FrameAccess::context(canvas.frame);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_restore(cr);
        canvas.draw(*anim, 1, seconds);
        return canvas.at(5, 5).a;
    };
    EXPECT_EQ(alphaAt(100), 0);            // first shown: frame 0
    EXPECT_NEAR(alphaAt(100.5), 128, 16);  // frame 5
    EXPECT_EQ(alphaAt(101.0), 0);          // wrapped to frame 0
    // 1.95 seconds after the start is 19.5 frames, which wraps to 9.5 in a loop of ten.
    EXPECT_GT(alphaAt(101.95), 200);       // frame 9
}

TEST(Art, AFrameWithAnAnimationIsNeverTheLastOne) {
    // An unchanged stage draws the same frame, unless an animation plays in it.
    auto anim = std::make_shared<Animation>("fade_in.json", readFile(fixture("fade_in.json")), 10,
                                            10, 10, 10);
    auto root = std::make_shared<Container>();
    root->addChild(anim);
    Canvas canvas(10, 10);
    canvas.draw(*root);
    // The flag describes the latest draw only: once the animation is hidden, the next draw turns
    // it off again.
    EXPECT_TRUE(canvas.renderer.drewMovingContent());
    anim->setVisible(false);
    canvas.draw(*root);
    EXPECT_FALSE(canvas.renderer.drewMovingContent());
}

// Found by fuzzing (tests/fixtures/overlay_file/): a side as wide as an int is, drawn
// at twice its size, more pixels than an int holds; the player bounds its buffer first
// (the sanitized build names the overflow).
TEST(Art, AnAnimationWiderThanAnIntAtItsScaleIsDrawnInABoundedBuffer) {
    const std::string file = std::string(ZV_FIXTURES) + "/overlay_file/widest-side.json";
    // Twice 2147483647 is 4294967294, while the canvas is only 10 pixels wide.
    Animation anim("widest-side.json", readFile(file), 2147483647, 1, 24, 1);
    anim.setScaleX(2);
    anim.setScaleY(2);
    Canvas canvas(10, 10);
    canvas.draw(anim);
    EXPECT_EQ(canvas.status(), CAIRO_STATUS_SUCCESS);
}

TEST(Art, AnimationThatCannotBeParsedDrawsNothing) {
    // Empty text, a cut-off object, valid JSON whose layers are a number, and plain words:
    // construction and drawing must both get through each without an error.
    for (const char* data : {"", "{", "{\"v\":\"5\",\"layers\":7}", "not json at all"}) {
        SCOPED_TRACE(data);
        Animation anim("bad.json", data, 10, 10, 30, 1);
        Canvas canvas(10, 10);
        canvas.draw(anim);
        EXPECT_EQ(canvas.status(), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(canvas.ink().pixels, 0);
    }
}

}  // namespace
}  // namespace zv::render
