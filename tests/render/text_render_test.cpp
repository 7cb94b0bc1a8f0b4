/*
 * Draws Persian and Latin text fields on a small Canvas and judges them by where the ink falls, by
 * the widths the fields report and by raw pixels, with no stored pictures to compare against. A
 * test makes a field, sets its box, alignment or wrapping, draws it and then looks at the canvas.
 * Several tests pass their fields through MeasuredTexts before they turn automatic size on.
 */
#include <gtest/gtest.h>

#include "canvas.hpp"
#include "render/text_layout.hpp"
#include "stage/text_field.hpp"

namespace zv::render {
namespace {

using namespace zv::stage;
using test::Canvas;
using test::MeasuredTexts;

std::shared_ptr<TextField> field(const std::string& text, double size = 30) {
    auto f = std::make_shared<TextField>();
    f->setText(text);
    f->setFormat(TextFormat{size, false});
    return f;
}

TEST(TextRender, PersianWithZeroWidthNonJoinerIsShapedAndDrawn) {
    Canvas canvas(300, 60);
    MeasuredTexts texts;
    auto withZwnj = texts.add(field("می\u200Cخواهم")), joined = texts.add(field("میخواهم"));
    withZwnj->setAutoSize(true);
    joined->setAutoSize(true);
    // The non-joiner breaks the join after "می": the two shapings differ in width.
    EXPECT_GT(withZwnj->width(), 0);
    EXPECT_NE(withZwnj->width(), joined->width());
    // Comes after the width checks, so that the box width of 300 cannot stand in for a measured
    // one.
    withZwnj->setBox(300, 60);
    canvas.draw(*withZwnj);
    EXPECT_GT(canvas.ink().pixels, 200);
}

TEST(TextRender, LinesTakeTheirPlaceInTheBoxByDirectionAndAlignment) {
    enum class Where { LeftEdge, Middle, RightEdge };
    // TextAlign::Left means the start of the line and so follows the reading direction: Persian
    // goes to the right edge, Latin to the left. TextAlign::Right does not flip, so Persian lies
    // at the right edge there too.
    struct Case {
        const char* text;
        TextAlign align;
        Where where;
    } cases[] = {
        {"سلام دنیا", TextAlign::Left, Where::RightEdge},  // right-to-left: its start is the right
                                                           // edge
        {"Hello", TextAlign::Left, Where::LeftEdge},
        {"سلام دنیا", TextAlign::Center, Where::Middle},
        {"Hello", TextAlign::Right, Where::RightEdge},
        {"سلام دنیا", TextAlign::Right, Where::RightEdge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Canvas canvas(400, 50);
        auto f = field(c.text);
        f->setBox(400, 50);
        f->setAlign(c.align);
        canvas.draw(*f);
        auto ink = canvas.ink();
        ASSERT_GT(ink.pixels, 0);
        switch (c.where) {
            case Where::LeftEdge:
                EXPECT_LT(ink.left, 10);
                break;
            case Where::RightEdge:
                EXPECT_GT(ink.right, 385);
                // Ink reaching from edge to edge would pass the check above, so the line must also
                // stay in the right half of the 400 pixel box.
                EXPECT_GT(ink.left, 200);
                break;
            case Where::Middle:
                EXPECT_NEAR((ink.left + ink.right) / 2.0, 200, 10);
                break;
        }
    }
}

TEST(TextRender, AutomaticSizeGrowsFromTheLeftEdgeToFitTheInk) {
    Canvas canvas(600, 60);
    MeasuredTexts texts;
    auto f = texts.add(field("می\u200Cخواهم ۱۲۳", 30));
    f->setAutoSize(true);
    f->setX(20);
    double shortWidth = f->width();
    f->setText("می\u200Cخواهم ۱۲۳ و ۴۵۶۷۸۹");
    double longWidth = f->width();
    EXPECT_GT(longWidth, shortWidth + 30);
    EXPECT_EQ(f->boundsInParent().x, 20);
    canvas.draw(*f);
    auto ink = canvas.ink();
    EXPECT_NEAR(ink.left, 20, 4);
    EXPECT_NEAR(ink.right, 20 + longWidth, 4);
}

TEST(TextRender, WrappedTextKeepsItsBoxWidthAndGrowsDownwards) {
    Canvas canvas(200, 200);
    MeasuredTexts texts;
    auto f = texts.add(field(
        "این یک جملهٔ بلند است که در یک سطر جا نمی‌شود", 20));
    // With wrapping on, automatic size leaves the 150 alone and changes only the height, which
    // starts at 20. The canvas is 200 wide, so ink past the box would show.
    f->setBox(150, 20);
    f->setWordWrap(true);
    f->setAutoSize(true);
    EXPECT_EQ(f->width(), 150);
    EXPECT_GT(f->height(), 60);  // three lines or more
    canvas.draw(*f);
    EXPECT_LE(canvas.ink().right, 152);
}

TEST(TextRender, PersianDigitShapesAreDrawnWhileTheTextKeepsAsciiDigits) {
    auto pixelsOf = [](const TextField& f) {
        // A fresh canvas for each call keeps earlier ink out of the bytes. The string takes whole
        // rows, stride times the height of 60.
        Canvas canvas(300, 60);
        canvas.draw(f);
        cairo_surface_flush(FrameAccess::surface(canvas.frame));
        const unsigned char* data = cairo_image_surface_get_data(FrameAccess::surface(canvas.frame));
        return std::string(reinterpret_cast<const char*>(data),
                           static_cast<std::size_t>(cairo_image_surface_get_stride(FrameAccess::surface(canvas.frame))) * 60);
    };
    // asked and latin hold the same ASCII text and will differ only in digit shapes; authored has
    // the Persian digits typed in. The hyphen and the point are the same in all three.
    auto asked = field("صفحهٔ 30-7.5"), authored = field("صفحهٔ ۳۰-۷.۵"), latin = field("صفحهٔ 30-7.5");
    TextFormat persian{30, false, DigitShapes::Persian};
    asked->setFormat(persian);
    for (auto* f : {asked.get(), authored.get(), latin.get()}) f->setBox(300, 60);

    EXPECT_EQ(asked->text(), "صفحهٔ 30-7.5");  // what code reads back
    EXPECT_EQ(drawnText(*asked), "صفحهٔ ۳۰-۷.۵");
    EXPECT_EQ(drawnText(*latin), "صفحهٔ 30-7.5");
    EXPECT_EQ(pixelsOf(*asked), pixelsOf(*authored));
    EXPECT_NE(pixelsOf(*asked), pixelsOf(*latin));

    asked->setAutoSize(true);
    authored->setAutoSize(true);
    EXPECT_EQ(asked->width(), authored->width());  // measured as drawn
}

}  // namespace
}  // namespace zv::render
