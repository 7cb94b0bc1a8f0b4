// Drawings whose cost would be unbounded: each must finish, and what lies within
// reach is still drawn.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "canvas.hpp"
#include "stage/container.hpp"
#include "stage/graphics.hpp"
#include "stage/text_field.hpp"

namespace zv::render {
namespace {

using namespace zv::stage;
using test::Canvas;

// The black fill is open while `draw` runs, so callers give only the outlines, or a line style for
// a stroke.
std::shared_ptr<Shape> filled(const std::function<void(Graphics&)>& draw) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x000000);
    draw(s->graphics());
    s->graphics().endFill();
    return s;
}

TEST(RenderBounds, ShapesReachingFarOutsideEverySurfaceAreSkipped) {
    struct Case {
        const char* what;
        std::function<void(Graphics&)> draw;
        double scale = 1;
    };
    const Case cases[] = {
        {"a circle of radius 1e308", [](Graphics& g) { g.drawCircle(50, 50, 1e308); }},
        {"a circle of radius 1e20", [](Graphics& g) { g.drawCircle(50, 50, 1e20); }},
        {"a small circle 1e20 away", [](Graphics& g) { g.drawCircle(1e20, 0, 5); }},
        {"a round cap 1e12 wide",
         [](Graphics& g) {
             // The points stay between 10 and 20; only the line's width reaches out, so bounds
             // taken from the points alone would let this through.
             g.lineStyle(1e12, 0x000000);
             g.moveTo(10, 10);
             g.lineTo(20, 20);
             g.lineStyle(0, 0x000000);
         }},
        {"a curve bulging 1e20 out",
         [](Graphics& g) {
             // Both ends lie at x = 0 and only the control points are far off, so the end points
             // alone do not reveal the reach.
             g.moveTo(0, 0);
             g.cubicCurveTo(1e20, 0, 1e20, 60, 0, 60);
         }},
        {"a rounded rectangle 1e20 wide",
         [](Graphics& g) { g.drawRoundRect(-1e20, -1e20, 2e20, 2e20, 1e19, 1e19); }},
        {"a small circle under a scale of 1e15", [](Graphics& g) { g.drawCircle(50, 50, 10); },
         1e15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (double alpha : {1.0, 0.5}) {  // drawn directly, and through a group
            auto parent = std::make_shared<Container>();
            parent->setAlpha(alpha);
            auto far = filled(c.draw);
            far->setScaleX(c.scale);
            far->setScaleY(c.scale);
            auto near = filled([](Graphics& g) { g.drawRoundRect(10, 10, 20, 20, 0, 0); });
            // The far shape goes first: a Cairo context that has met an error ignores later
            // drawing, so the near square would be missing too.
            parent->addChild(far);
            parent->addChild(near);

            Canvas canvas(100, 100);
            canvas.draw(*parent);
            EXPECT_EQ(canvas.status(), CAIRO_STATUS_SUCCESS);
            auto ink = canvas.ink();
            // The square spans 10 to 30 and the ink box is inclusive, hence 10 to 29. Any ink from
            // the far shape would widen it.
            EXPECT_EQ(ink.left, 10);
            EXPECT_EQ(ink.top, 10);
            EXPECT_EQ(ink.right, 29);
            EXPECT_EQ(ink.bottom, 29);
        }
    }
}

TEST(RenderBounds, LargeShapesWithinReachAreStillDrawn) {
    // Two million units reach far past the surface yet within the bound.
    auto s = filled([](Graphics& g) { g.drawCircle(0, 0, 2e6); });
    Canvas canvas(50, 50);
    canvas.draw(*s);
    // The surface lies wholly inside the circle, so all 2500 pixels must have ink.
    EXPECT_EQ(canvas.ink().pixels, 50 * 50);
}

// Added to the measured tree so that its size comes from the renderer's measurer. The width stays
// as given and the height grows with the lines, which is what the tests read.
std::shared_ptr<TextField> wrapped(test::MeasuredTexts& texts, const std::string& text, double width) {
    auto f = texts.add(std::make_shared<TextField>());
    f->setText(text);
    f->setFormat(TextFormat{20, false});
    f->setBox(width, 20);
    f->setWordWrap(true);
    f->setAutoSize(true);
    return f;
}

std::string repeated(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

TEST(RenderBounds, AWordLongerThanItsBoxWrapsAtCharacters) {
    Canvas canvas(200, 300);
    test::MeasuredTexts texts;
    auto f = wrapped(texts, repeated("a", 60), 100);
    EXPECT_GT(f->height(), 3 * 20);  // several lines, not one line running out of the box
    canvas.draw(*f);
    // The box is 100 wide; two pixels are left for glyph edges that reach past it.
    EXPECT_LE(canvas.ink().right, 102);
}

TEST(RenderBounds, UnbreakableWordsOfAHundredThousandCharactersAreLaidOut) {
    // Pango alone takes half a minute here; this must merely finish.
    for (const std::string letter : {"a", "\u0645"}) {
        SCOPED_TRACE(letter);
        Canvas canvas(300, 100);
        test::MeasuredTexts texts;
        auto f = wrapped(texts, repeated(letter, 100000), 300);
        EXPECT_EQ(f->width(), 300);
        // More than a thousand lines' worth of height shows that the word was really broken up and
        // not cut short after a few lines.
        EXPECT_GT(f->height(), 1000 * 20);
        canvas.draw(*f);
        EXPECT_LE(canvas.ink().right, 302);
    }
}

TEST(RenderBounds, TextBeyondTheLaidOutLengthIsLeftOut) {
    test::MeasuredTexts texts;
    const int laidOut = 1 << 16;  // bytes
    // 65536 / 3 is 21845, and that many three-byte pieces make 65535 bytes; the last letter brings
    // the text to exactly 65536.
    auto atTheCap = wrapped(texts, repeated("ab ", laidOut / 3) + "a", 300);
    auto twice = wrapped(texts, repeated("ab ", laidOut / 3) + "a" + repeated("ab ", laidOut / 3), 300);
    // Keeps the comparison below from passing with two empty layouts.
    EXPECT_GT(atTheCap->height(), 0);
    // The second text goes on for another 65535 bytes, so equal heights mean that none of them
    // added a line.
    EXPECT_EQ(twice->height(), atTheCap->height());
}

}  // namespace
}  // namespace zv::render
