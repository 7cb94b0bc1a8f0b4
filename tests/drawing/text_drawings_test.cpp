/*
 * Checks how numbers and strings become display objects on a page. A number is rounded to digit
 * text, turned into a list of art names and laid out as pieces in a container; a string becomes a
 * text field. Both are kept in the fixture's tables under an entry number, so a second draw with
 * the same number updates the existing container or field. Most tests use a new page and fake art
 * of known widths, while one loads the shipped art and inspects the recorded drawing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "book/authored_book.hpp"
#include "drawing/text_drawings.hpp"
#include "drawing_fixture.hpp"
#include "render/draw_list.hpp"
#include "stage/art.hpp"
#include "support/stage_printers.hpp"

namespace zv::drawing {
namespace {

using testing::PageFixture;
using Names = std::vector<std::string>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Keeps child order, which is also reading order. A child that is not art comes out as null, and
// symbolsOf requires that there is none.
std::vector<std::shared_ptr<stage::Art>> piecesOf(const stage::Container& box) {
    std::vector<std::shared_ptr<stage::Art>> out;
    for (auto& c : box.children()) out.push_back(std::dynamic_pointer_cast<stage::Art>(c));
    return out;
}

Names symbolsOf(const stage::Container& box) {
    Names out;
    for (auto& p : piecesOf(box)) out.push_back(p->symbol());
    return out;
}

// The sign is taken from the number before rounding, so -0.04 at one place keeps its minus before
// 0.0, while -0.0 counts as plus. With the sign switched off a minus is dropped: -3.14 gives 3.1.
// Zero places leave out the separator too.
TEST(PersianNumber, PieceNames) {
    struct Case {
        double number;
        const char* dot;
        bool sign;
        int places;
        Names names;
    } cases[] = {
        {0, "DigitDot", true, 2, {"DigitPlus", "Digit0", "DigitDot", "Digit0", "Digit0"}},
        {-0.04, "DigitDot", true, 1, {"DigitMinus", "Digit0", "DigitDot", "Digit0"}},  // sign before rounding
        {-0.0, "DigitDot", true, 0, {"DigitPlus", "Digit0"}},
        {-3.14, "DigitDot", false, 1, {"Digit3", "DigitDot", "Digit1"}},
        {0.5, "DigitDot", false, 2, {"Digit0", "DigitDot", "Digit5", "Digit0"}},
        {12, "DigitDot", false, 0, {"Digit1", "Digit2"}},
        {1.25, "DigitSlash", true, 2, {"DigitPlus", "Digit1", "DigitSlash", "Digit2", "Digit5"}},
        {1.66, "DigitSlash", true, 2, {"DigitPlus", "Digit1", "DigitSlash", "Digit6", "Digit6"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PersianNumberPieceNames(c.number, c.dot, c.sign, c.places), c.names) << c.number;
}

// The text is of the magnitude, so -2.5 at zero places gives 3 and the sign has to come from
// elsewhere. Rounding goes by the exact binary value: 0.125 is stored exactly and is a true tie,
// whereas 1.005 is stored slightly lower and goes down.
TEST(PersianNumber, DigitTextRoundsTheStoredValueTiesAwayFromZero) {
    struct Case {
        double number;
        int places;
        const char* text;
    } cases[] = {
        {0.125, 2, "0.13"},   // an exact tie goes to the larger magnitude
        {2.5, 0, "3"},
        {-2.5, 0, "3"},
        {0.375, 2, "0.38"},
        {1.005, 2, "1.00"},   // stored just below 1.005
        {2.675, 2, "2.67"},   // stored just below 2.675
        {9.999, 2, "10.00"},  // the carry adds a digit
        {0.96, 0, "1"},
        {0.04, 1, "0.0"},
        {123.456, 20, "123.45600000000000306954"},
        {1e20, 0, "100000000000000000000"},
        {5e-324, 3, "0.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(fixedDigitText(c.number, c.places), c.text) << c.number;
}

// Accepted are finite magnitudes below 1e21 and 0 to 20 places; 1e20 and 20 places still pass in
// the test above. Each case runs twice, on an empty entry and over an existing drawing.
TEST(PersianNumber, OutOfLimitsDrawsNothingAndLeavesTheEntry) {
    struct Case {
        const char* what;
        double number;
        int places;
        const char* dot;
    } cases[] = {
        {"not a number", kNaN, 2, "DigitDot"},
        {"infinite", -kInf, 2, "DigitDot"},
        {"magnitude 1e21", 1e21, 0, "DigitDot"},
        {"magnitude above 1e21", -3e21, 0, "DigitDot"},
        {"negative places", 1, -1, "DigitDot"},
        {"21 places", 1, 21, "DigitDot"},
        {"a separator that names no art", 1.5, 1, "NoSuchPiece"},
    };
    for (const auto& c : cases) {
        PageFixture f;
        DrawPersianNumber(*f.page, f.tables, f.art, 2, c.number, 0, 0, 20, 1, -1, c.dot, false, 0xFFFFFF, c.places);
        EXPECT_EQ(f.tables.PersianNumberShape.state(*f.page, 2), drawing::EntryState::Absent) << c.what;
        // The three children are the ones the fixture's page starts with, so no empty container
        // was left behind.
        EXPECT_EQ(f.count(), 3) << c.what;

        DrawPersianNumber(*f.page, f.tables, f.art, 2, 7, 50, 60, 20, 1, 1);
        auto box = f.tables.PersianNumberShape.stored(2);
        // Position, opacity, depth, sign and colour all differ from the good call, so a refusal
        // that came after part of the work would show in the checks below.
        DrawPersianNumber(*f.page, f.tables, f.art, 2, c.number, 0, 0, 20, 0.5, -1, c.dot, true, 0x00F0FF, c.places);
        EXPECT_EQ(symbolsOf(*box), (Names{"Digit7", "DigitDot", "Digit0", "Digit0"})) << c.what;
        EXPECT_EQ(box->x(), 50) << c.what;
        EXPECT_EQ(box->alpha(), 1) << c.what;
        EXPECT_EQ(f.at(*box), 1) << c.what;
    }
}

// At zero places the separator is never needed, so its missing art doesn't matter; at one place
// the same name refuses the whole drawing.
TEST(PersianNumber, UnusedSeparatorNeedNotExist) {
    PageFixture f;
    DrawPersianNumber(*f.page, f.tables, f.art, 2, 12, 0, 0, 20, 1, -1, "NoSuchPiece", false, 0xFFFFFF, 0);
    EXPECT_EQ(symbolsOf(*f.tables.PersianNumberShape.stored(2)), (Names{"Digit1", "Digit2"}));
}

// The art for 1 is there, but a number is drawn whole or not at all: 17 without its 7 would read
// as 1.
TEST(PersianNumber, MissingDigitArtDrawsNothing) {
    PageFixture f;
    f.art.widths.erase("Digit7");
    DrawPersianNumber(*f.page, f.tables, f.art, 2, 17, 0, 0);
    EXPECT_EQ(f.tables.PersianNumberShape.state(*f.page, 2), drawing::EntryState::Absent);
}

// The scale counts twice in the advance: a piece moves the next one on by width times scale
// squared, plus the spacing. At 2.2 the digit 1, 21 wide, gives 4.84 * 21 - 10 = 91.64. At scale 1
// the plus gives 30 + 8 = 38, and the digit 1 after it 38 + 21 + 8 = 67. With spacing -30 the
// second 8 starts at -2, left of the first.
TEST(PersianNumber, PiecesAdvanceByScaledWidthTimesScalePlusSpacing) {
    // Fake widths: a digit d is 20 + d wide, the plus 30, the slash 12.
    struct Case {
        const char* what;
        double number;
        double spacing;
        const char* dot;
        bool sign;
        int places;
        double scale;
        std::vector<double> xs;
    } cases[] = {
        {"a value of the fifth question", 1.25, 8, "DigitSlash", true, 2, 1,
         {0, 30 + 8, 30 + 21 + 16, 30 + 21 + 12 + 24, 30 + 21 + 12 + 22 + 32}},
        {"the title card of the tenth question", 10, -10, "DigitDot", false, 0, 2.2, {0, 4.84 * 21 - 10}},
        {"negative spacing overlaps", 88, -30, "DigitDot", false, 0, 1, {0, 28 - 30}},
    };
    for (const auto& c : cases) {
        PageFixture f;
        DrawPersianNumber(*f.page, f.tables, f.art, 2, c.number, 0, 0, c.spacing, 1, -1, c.dot, c.sign, 0xFFFFFF,
                          c.places, c.scale);
        auto pieces = piecesOf(*f.tables.PersianNumberShape.stored(2));
        ASSERT_EQ(pieces.size(), c.xs.size()) << c.what;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Positions are running sums of products, so they are compared with a tolerance; the
            // scale is stored as given and must match exactly.
            EXPECT_NEAR(pieces[i]->x(), c.xs[i], 1e-9) << c.what << ", piece " << i;
            EXPECT_EQ(pieces[i]->y(), 0) << c.what;
            EXPECT_EQ(pieces[i]->scaleX(), c.scale) << c.what;
            EXPECT_EQ(pieces[i]->scaleY(), c.scale) << c.what;
        }
    }
}

TEST(PersianNumber, EachCallReplacesThePieces) {
    PageFixture f;
    DrawPersianNumber(*f.page, f.tables, f.art, 2, 123.45, 10, 20, 8, 1, -1, "DigitSlash");
    auto box = f.tables.PersianNumberShape.stored(2);
    auto first = piecesOf(*box);
    DrawPersianNumber(*f.page, f.tables, f.art, 2, 4, 30, 40, 8, 0.5, -1, "DigitSlash", false, 0xFFFFFF, 0);
    // The container must stay the same object, since it is what the table holds; only the pieces
    // inside it are made anew.
    EXPECT_EQ(f.tables.PersianNumberShape.stored(2), box);
    EXPECT_EQ(symbolsOf(*box), (Names{"Digit4"}));
    EXPECT_NE(piecesOf(*box)[0], first[0]);
    EXPECT_EQ(box->x(), 30);
    EXPECT_EQ(box->y(), 40);
    EXPECT_EQ(box->alpha(), 0.5);
    // A piece with a parent left would still be on the page under the new digit.
    for (auto& old : first) EXPECT_EQ(old->parent(), nullptr);
}

// A tint replaces the colour part of the transform only. Overwriting all of it would make
// half-transparent art opaque.
TEST(PersianNumber, TintKeepsTheArtsOwnOpacity) {
    auto art = std::make_shared<stage::Art>("Digit1", "d.svg", stage::Rect::of(0, 0, 10, 10));
    stage::ColorTransform faded;
    faded.alphaMultiplier = 0.5;
    faded.alphaOffset = -10;
    art->setColorTransform(faded);
    applyTint(*art, 0x00F0FF);
    stage::ColorTransform tinted = stage::ColorTransform::solid(0x00F0FF);
    tinted.alphaMultiplier = 0.5;
    tinted.alphaOffset = -10;
    EXPECT_EQ(art->colorTransform(), tinted);
}

// The shipped pieces, drawn as the renderer would: tinted solid, at the container's opacity.
TEST(PersianNumber, ShippedPiecesDrawTinted) {
    // Without the variable the folder is looked up relative to the working directory.
    const char* assets = std::getenv("ZV_ASSETS");
    book::Book book = book::loadBook(assets ? assets : "assets", "phone");
    // A null result for an unknown name is what lets a drawing be refused when art is missing.
    EXPECT_EQ(book.art().createArt("NoSuchPiece"), nullptr);
    // 0.75 is an exact tie and rounds up to 0.8, and -1.5 at two places is padded to 1.50.
    struct Case {
        double number;
        bool sign;
        int places;
        Names files;
    } cases[] = {
        {-1.5, true, 2, {"digit_minus.svg", "digit1.svg", "digit_dot.svg", "digit5.svg", "digit0.svg"}},
        {0, true, 0, {"digit_plus.svg", "digit0.svg"}},
        {0.75, false, 1, {"digit0.svg", "digit_dot.svg", "digit8.svg"}},
    };
    for (const auto& c : cases) {
        PageFixture f;
        DrawPersianNumber(*f.page, f.tables, book.art(), 2, c.number, 100, 200, 10, 0.5, -1, "DigitDot", c.sign,
                          0x00F0FF, c.places, 2);
        auto drawn = render::recordDrawing(*f.page);
        // Entries 0 to 4 are the page, its placed children and the container, so the pieces start
        // at index 5, in reading order.
        ASSERT_EQ(drawn.size(), 5 + c.files.size()) << c.number;  // the page, three placed, the container
        double x = 100;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            const auto& d = drawn[5 + i];
            auto* piece = dynamic_cast<const stage::Art*>(d.object);
            ASSERT_TRUE(piece);
            EXPECT_EQ(std::filesystem::path(piece->source()).filename(), c.files[i]) << c.number;
            EXPECT_EQ(d.alpha, 0.5);
            EXPECT_EQ(d.color, stage::ColorTransform::solid(0x00F0FF)) << c.number;
            EXPECT_NEAR(d.matrix.tx, x, 1e-9) << c.number << ", piece " << i;
            EXPECT_EQ(d.matrix.ty, 200);
            EXPECT_EQ(d.matrix.a, 2);
            // The matrix scales by 2 but the advance by 2 * 2 = 4, the same squared scale as in
            // the spacing test, plus the spacing of 10.
            x += piece->localBounds().width * 4 + 10;
        }
    }
}

TEST(TextDrawing, BoldFieldSizedFromItsLeftEdge) {
    PageFixture f;
    DrawText(*f.page, f.tables, 1, "سرعت", 40, 50, 0x336699, 24, 0.8);
    auto field = f.tables.TextShape.stored(1);
    // The page already has three children at 0 to 2, so index 3 puts the field above them.
    EXPECT_EQ(f.at(*field), 3);
    EXPECT_TRUE(field->autoSize());
    EXPECT_FALSE(field->wordWrap());
    EXPECT_FALSE(field->mouseEnabled());
    EXPECT_EQ(field->text(), "سرعت");
    EXPECT_EQ(field->textColor(), 0x336699u);
    EXPECT_EQ(field->alpha(), 0.8);
    EXPECT_EQ(field->format().size, 24);
    EXPECT_TRUE(field->format().bold);
    stage::Rect shortBounds = field->boundsInParent();

    // The same entry number updates the same field, so the pointer fetched above remains good. The
    // opacity is left out here and returns to 1 instead of staying at 0.8.
    DrawText(*f.page, f.tables, 1, "سرعت متوسط جسم", 40, 50, 0xFF0000, 30);
    stage::Rect longBounds = field->boundsInParent();
    // The longer, larger text may grow to the right only; the left edge is the fixed point, even
    // for right-to-left text.
    EXPECT_EQ(longBounds.x, shortBounds.x);
    EXPECT_GT(longBounds.width, shortBounds.width);
    EXPECT_EQ(field->textColor(), 0xFF0000u);
    EXPECT_EQ(field->format().size, 30);
    EXPECT_EQ(field->alpha(), 1);
}

}  // namespace
}  // namespace zv::drawing
