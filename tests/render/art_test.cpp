#include <gtest/gtest.h>

#include <fstream>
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
    auto red = canvas.at(15, 15), blue = canvas.at(35, 25);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(canvas.at(25, 15).a, 0);
}

TEST(Art, UnreadablePicturesAreReportedAndDrawNothing) {
    for (const char* name : {"broken.svg", "no-such-file.svg"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(measureSvg(fixture(name), &error));
        EXPECT_NE(error.find(name), std::string::npos);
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
    auto alphaAt = [&](double seconds) {
        cairo_t* cr = canvas.frame.context();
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
    EXPECT_TRUE(canvas.renderer.drewMovingContent());
    anim->setVisible(false);
    canvas.draw(*root);
    EXPECT_FALSE(canvas.renderer.drewMovingContent());
}

TEST(Art, AnimationThatCannotBeParsedDrawsNothing) {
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
