#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "drawing/vector_drawings.hpp"
#include "drawing_fixture.hpp"
#include "render/draw_list.hpp"

namespace zv::drawing {
namespace {

using testing::PageFixture;
namespace cmd = stage::cmd;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kCos25 = std::cos(25 * std::numbers::pi / 180), kSin25 = std::sin(25 * std::numbers::pi / 180);

// The strokes of a path: each starts at a move and runs through the lines after it.
std::vector<std::vector<stage::Point>> strokes(const stage::Shape& s) {
    std::vector<std::vector<stage::Point>> out;
    for (const auto& c : s.graphics().commands()) {
        if (auto* m = std::get_if<cmd::MoveTo>(&c)) out.push_back({{m->x, m->y}});
        if (auto* l = std::get_if<cmd::LineTo>(&c)) out.back().push_back({l->x, l->y});
    }
    return out;
}

std::optional<cmd::LineStyle> lineStyleOf(const stage::Shape& s) {
    for (const auto& c : s.graphics().commands())
        if (auto* l = std::get_if<cmd::LineStyle>(&c)) return *l;
    return std::nullopt;
}

void expectPoint(stage::Point p, double x, double y, const std::string& what) {
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

void expectGlow(const stage::DisplayObject& d, const stage::GlowFilter& want, const std::string& what) {
    auto f = d.filters();
    ASSERT_EQ(f.size(), 1u) << what;
    EXPECT_EQ(f[0].color, want.color) << what;
    EXPECT_EQ(f[0].alpha, want.alpha) << what;
    EXPECT_EQ(f[0].blurX, want.blurX) << what;
    EXPECT_EQ(f[0].blurY, want.blurY) << what;
    EXPECT_EQ(f[0].strength, want.strength) << what;
    EXPECT_EQ(f[0].quality, want.quality) << what;
}

TEST(VectorDrawing, ShaftRunsOnToOneBarbAndTheOtherBarbIsItsOwnStroke) {
    struct Case {
        const char* what;
        double endX, endY;
        stage::Point tip1, tip2;
    } cases[] = {
        // From (100, 100).
        {"pointing right", 200, 100, {200 - 15 * kCos25, 100 + 15 * kSin25}, {200 - 15 * kCos25, 100 - 15 * kSin25}},
        {"of length 0 points right", 100, 100, {100 - 15 * kCos25, 100 + 15 * kSin25},
         {100 - 15 * kCos25, 100 - 15 * kSin25}},
        {"pointing down the page", 100, 300, {100 - 15 * kSin25, 300 - 15 * kCos25},
         {100 + 15 * kSin25, 300 - 15 * kCos25}},
    };
    for (const auto& c : cases) {
        PageFixture f;
        DrawVector(*f.page, f.tables, 1, 100, 100, c.endX, c.endY, 8, 0xFF0000);
        auto& v = *f.tables.VectorShape.stored(1);
        auto s = strokes(v);
        ASSERT_EQ(s.size(), 2u) << c.what;
        ASSERT_EQ(s[0].size(), 3u) << c.what;
        ASSERT_EQ(s[1].size(), 2u) << c.what;
        expectPoint(s[0][0], 100, 100, c.what);
        expectPoint(s[0][1], c.endX, c.endY, c.what);
        expectPoint(s[0][2], c.tip1.x, c.tip1.y, std::string(c.what) + ", first barb");
        expectPoint(s[1][0], c.endX, c.endY, c.what);
        expectPoint(s[1][1], c.tip2.x, c.tip2.y, std::string(c.what) + ", second barb");
        auto style = lineStyleOf(v);
        ASSERT_TRUE(style);
        EXPECT_EQ(style->width, 8);
        EXPECT_EQ(style->color, 0xFF0000u);
        EXPECT_EQ(style->alpha, 1);
    }
}

TEST(VectorDrawing, OpacityIsTheWholeDrawingsAndTheGlowTakesItsColour) {
    PageFixture f;
    DrawVector(*f.page, f.tables, 1, 0, 0, 50, 0, 8, 0x123456, 0.5, true);
    auto& v = *f.tables.VectorShape.stored(1);
    EXPECT_EQ(v.alpha(), 0.5);
    EXPECT_EQ(lineStyleOf(v)->alpha, 1);
    expectGlow(v, {0x123456, 0.8, 8, 8, 2, 1}, "vector glow");
    auto drawn = render::recordDrawing(*f.page);
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[1].object, &v);
    EXPECT_EQ(drawn[1].alpha, 0.5);
    EXPECT_EQ(drawn[1].glows, 1);

    DrawVector(*f.page, f.tables, 1, 0, 0, 50, 0, 8, 0x123456, 1, false);
    EXPECT_TRUE(v.filters().empty());
    EXPECT_EQ(v.alpha(), 1);
}

TEST(StrokeDrawings, AlphaActsOnTheStrokeAndGlowStrengthIsTheBlur) {
    PageFixture f;
    DrawCurve(*f.page, f.tables, 1, {0, 0, 10, 0, 20, 10, 30, 30}, 15, 0x00FFFF, 0x00F0FF, 6, 0.5);
    DrawLine(*f.page, f.tables, 1, 0, 0, 40, 0, 3, 0xFF0000, 0x00FF00, 4, 0.5);
    for (auto* d : {f.tables.CurveShape.stored(1).get(), f.tables.LineShape.stored(1).get()}) {
        EXPECT_EQ(d->alpha(), 1);
        EXPECT_EQ(lineStyleOf(*d)->alpha, 0.5);
    }
    expectGlow(*f.tables.CurveShape.stored(1), {0x00F0FF, 1, 6, 6, 10, 3}, "curve glow");
    expectGlow(*f.tables.LineShape.stored(1), {0x00FF00, 1, 4, 4, 10, 3}, "line glow");

    // A glow colour with strength 0 is no glow; the earlier glow goes.
    DrawCurve(*f.page, f.tables, 1, {0, 0, 10, 0, 20, 10, 30, 30}, 15, 0x00FFFF, 0x00F0FF, 0);
    DrawLine(*f.page, f.tables, 1, 0, 0, 40, 0, 3, 0xFF0000, 0x00FF00, 0);
    EXPECT_TRUE(f.tables.CurveShape.stored(1)->filters().empty());
    EXPECT_TRUE(f.tables.LineShape.stored(1)->filters().empty());
}

TEST(StrokeDrawings, CurveIsOneCubicFromItsStartPoint) {
    PageFixture f;
    DrawCurve(*f.page, f.tables, 1, {1, 2, 3, 4, 5, 6, 7, 8}, 10, 0x00FFFF);
    const auto& commands = f.tables.CurveShape.stored(1)->graphics().commands();
    ASSERT_EQ(commands.size(), 3u);
    auto move = std::get<cmd::MoveTo>(commands[1]);
    auto cubic = std::get<cmd::CubicTo>(commands[2]);
    EXPECT_EQ(move.x, 1);
    EXPECT_EQ(move.y, 2);
    EXPECT_EQ(cubic.c1x, 3);
    EXPECT_EQ(cubic.c1y, 4);
    EXPECT_EQ(cubic.c2x, 5);
    EXPECT_EQ(cubic.c2y, 6);
    EXPECT_EQ(cubic.x, 7);
    EXPECT_EQ(cubic.y, 8);
}

TEST(StrokeDrawings, WidthsAreCutTowardZero) {
    struct Case {
        double thickness;
        double width;  // 0: an empty path
    } cases[] = {{2.7, 2}, {0.5, 0}, {0, 0}, {-0.9, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        PageFixture f;
        DrawVector(*f.page, f.tables, 1, 0, 0, 50, 0, c.thickness, 0xFF0000, 0.4, true);
        DrawCurve(*f.page, f.tables, 1, {0, 0, 10, 0, 20, 10, 30, 30}, c.thickness, 0x00FFFF, 0xFFFFFF, 3);
        DrawLine(*f.page, f.tables, 1, 0, 0, 40, 0, c.thickness, 0xFF0000, 0xFFFFFF, 0, 1, 0, true);
        for (auto* d : {f.tables.VectorShape.stored(1).get(), f.tables.CurveShape.stored(1).get(),
                        f.tables.LineShape.stored(1).get()}) {
            ASSERT_TRUE(f.page->hasChild(*d)) << c.thickness;
            if (c.width == 0) {
                EXPECT_TRUE(d->graphics().emptyCommands()) << c.thickness;
            } else {
                EXPECT_EQ(lineStyleOf(*d)->width, c.width) << c.thickness;
            }
        }
        // What the call says besides the path still holds.
        EXPECT_EQ(f.tables.VectorShape.stored(1)->alpha(), 0.4);
        EXPECT_EQ(f.tables.VectorShape.stored(1)->filters().size(), 1u);
        EXPECT_EQ(f.tables.CurveShape.stored(1)->filters().size(), 1u);
    }
}

TEST(StrokeDrawings, DashPattern) {
    using Dashes = std::vector<std::pair<stage::Point, stage::Point>>;
    struct Case {
        const char* what;
        double x1, y1, x2, y2, dash, gap;
        Dashes dashes;
    } cases[] = {
        {"23 long", 100, 50, 123, 50, 10, 5, {{{100, 50}, {110, 50}}, {{115, 50}, {123, 50}}}},
        {"15 long", 100, 50, 115, 50, 10, 5, {{{100, 50}, {110, 50}}}},
        {"15.5 long", 100, 50, 115.5, 50, 10, 5, {{{100, 50}, {110, 50}}, {{115, 50}, {115.5, 50}}}},
        {"shorter than a dash", 0, 0, 0, 4, 10, 5, {{{0, 0}, {0, 4}}}},
        {"length 0", 7, 7, 7, 7, 10, 5, {}},
        {"slanted, 20 long", 0, 0, 12, 16, 10, 5, {{{0, 0}, {6, 8}}, {{9, 12}, {12, 16}}}},
        {"backwards", 30, 0, 0, 0, 10, 5, {{{30, 0}, {20, 0}}, {{15, 0}, {5, 0}}}},
        {"guide-line pattern", 0, 0, 5, 0, 1, 1, {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, {{4, 0}, {5, 0}}}},
        // No pattern: drawn solid.
        {"dash plus gap 0", 0, 0, 40, 0, 0, 0, {{{0, 0}, {40, 0}}}},
        {"dash plus gap negative", 0, 0, 40, 0, 5, -8, {{{0, 0}, {40, 0}}}},
        {"dash that is not a number", 0, 0, 40, 0, std::numeric_limits<double>::quiet_NaN(), 5,
         {{{0, 0}, {40, 0}}}},
        {"so many dashes the pattern is dropped", 0, 0, 1000, 0, 1e-6, 1e-6, {{{0, 0}, {1000, 0}}}},
    };
    for (const auto& c : cases) {
        PageFixture f;
        DrawLine(*f.page, f.tables, 1, c.x1, c.y1, c.x2, c.y2, 2, 0xFF0000, 0xFFFFFF, 0, 1, 0, true, c.dash, c.gap);
        auto s = strokes(*f.tables.LineShape.stored(1));
        ASSERT_EQ(s.size(), c.dashes.size()) << c.what;
        for (std::size_t i = 0; i < s.size(); ++i) {
            ASSERT_EQ(s[i].size(), 2u) << c.what;
            expectPoint(s[i][0], c.dashes[i].first.x, c.dashes[i].first.y, c.what);
            expectPoint(s[i][1], c.dashes[i].second.x, c.dashes[i].second.y, c.what);
        }
    }
}

TEST(StrokeDrawings, LineOfInfiniteLengthIsDrawnSolid) {
    PageFixture f;
    DrawLine(*f.page, f.tables, 1, 0, 0, kInf, 0, 2, 0xFF0000, 0xFFFFFF, 0, 1, 0, true);
    auto s = strokes(*f.tables.LineShape.stored(1));
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].size(), 2u);
    EXPECT_EQ(s[0][1].x, kInf);
}

TEST(StrokeDrawings, EveryCallRebuildsThePathFromItsOwnArguments) {
    PageFixture f;
    DrawLine(*f.page, f.tables, 1, 0, 0, 100, 0, 2, 0xFF0000, 0xFFFFFF, 0, 1, 0, true);
    DrawLine(*f.page, f.tables, 1, 0, 0, 10, 10, 3, 0x0000FF);
    auto& line = *f.tables.LineShape.stored(1);
    auto s = strokes(line);
    ASSERT_EQ(s.size(), 1u);
    expectPoint(s[0][1], 10, 10, "solid");
    EXPECT_EQ(lineStyleOf(line)->color, 0x0000FFu);
}

TEST(CircleDrawing, UniformDiscAtItsOpacity) {
    PageFixture f;
    DrawCircle(*f.page, f.tables, 1, 40, 30, 12, 0xFF6600, 0.3);
    auto& c = *f.tables.CircleShape.stored(1);
    const auto& commands = c.graphics().commands();
    ASSERT_EQ(commands.size(), 3u);
    auto fill = std::get<cmd::BeginFill>(commands[0]);
    auto disc = std::get<cmd::Circle>(commands[1]);
    EXPECT_TRUE(std::holds_alternative<cmd::EndFill>(commands[2]));
    EXPECT_EQ(fill.color, 0xFF6600u);
    EXPECT_EQ(fill.alpha, 1);
    EXPECT_EQ(disc.x, 40);
    EXPECT_EQ(disc.y, 30);
    EXPECT_EQ(disc.radius, 12);
    EXPECT_FALSE(lineStyleOf(c)) << "no outline";
    auto drawn = render::recordDrawing(*f.page);
    EXPECT_EQ(drawn.back().object, &c);
    EXPECT_EQ(drawn.back().alpha, 0.3);
    EXPECT_EQ(drawn.back().glows, 0);
}

}  // namespace
}  // namespace zv::drawing
