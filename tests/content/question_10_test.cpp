// Question 10 on its shipped page, on a phone: the graph reader on the first straight
// line, on the second, then on both at once with both bodies on one body line; the
// skips of variants 1 and 2 around its windows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "graph_questions.hpp"

namespace zv::content {
namespace {

using testing::parked;
using testing::Reading;

constexpr double kAxisY = 894, kAxisX = 42.5, kLineY = 1085;
constexpr std::uint32_t kBodyA = 0xFF6600, kBodyB = 0xFF00CC;

class QuestionTen : public testing::GraphQuestion {
  protected:
    static constexpr int kQuestion = 10;
};

// A graph read: the graph-point marker's y and the x of the body that mirrors it.
struct Read {
    double y;
    double bodyX;
};

struct Row {
    int frame;
    std::optional<double> x = std::nullopt;  // the time marker's; none: all parked and removed
    std::optional<Read> a = std::nullopt;    // graph A, by CurveCircle
    std::optional<Read> b = std::nullopt;  // graph B: alone by CurveCircle, with A by CurveCircle1
};

TEST_F(QuestionTen, TheReaderStandsWhereTheWorkedPositionsPutIt) {
    const Row rows[] = {
        {2067, {}},
        // Window 1: graph A, its body with c 2080. On the position axis guide line 2 draws nothing.
        {2068, 42.5, Read{1017.77, 237.85}, {}},
        {2080, 42.5, Read{1017.77, 237.85}, {}},
        {2081, 45.4, Read{1014.64, 243.50}, {}},
        {2100, 100.5, Read{954.94, 351.55}, {}},
        {2140, 216.5, Read{829.04, 579.44}, {}},
        {2155, 216.5, Read{829.04, 579.44}, {}},
        {2156, {}},
        {2347, {}},
        // Window 2: graph B, its body in its own colour, on circle 1.
        {2348, 42.5, {}, Read{697.67, 819.22}},
        {2420, 216.5, {}, Read{985.09, 298.99}},
        {2446, 216.5, {}, Read{985.09, 298.99}},
        {2447, {}},
        {2897, {}},
        // Window 3: both, c 2082 for both bodies.
        {2898, 42.5, Read{1017.77, 239.85}, Read{697.67, 819.22}},
        {2949, 155.6, Read{895.05, 461.97}, Read{884.37, 481.29}},
        // The traced lines cross at count 40.3, not at 39.3 on the time axis (x 156.6) where the
        // prompt's equations meet: on frame 2950 body A is still left of body B.
        {2950, 158.5, Read{892.08, 467.34}, Read{889.42, 472.16}},
        {2951, 161.4, Read{888.84, 473.20}, Read{894.00, 463.87}},  // and now right of it
        {2970, 216.5, Read{829.04, 581.44}, Read{985.09, 298.99}},
        {2997, 216.5, Read{829.04, 581.44}, Read{985.09, 298.99}},
        {2998, {}},
    };
    const auto run = playThrough(kQuestion, 0, 3000);
    EXPECT_TRUE(run.jumps.empty());
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(row.frame));
        const Reading& r = run.seen.at(row.frame);
        ASSERT_EQ(r.markers.size(), 3u);
        if (!row.x) {
            testing::expectParkedAndRemoved(r);
            continue;
        }
        // The lines run between the markers as they stand.
        const stage::Point time = r.markers.at("Neshangar");
        testing::expectNear(time, *row.x, kAxisY, "time marker");
        const bool both = row.a && row.b;
        // The graphs in the order they are read: B first when both are.
        struct Graph {
            const char* marker;
            Read read;
            std::uint32_t color;
        };
        std::vector<Graph> graphs;
        if (row.b) graphs.push_back({both ? "CurveCircle1" : "CurveCircle", *row.b, kBodyB});
        if (row.a) graphs.push_back({"CurveCircle", *row.a, kBodyA});
        const int n = static_cast<int>(graphs.size());
        ASSERT_EQ(r.lines.size(), 2u * n);
        ASSERT_EQ(r.bodies.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const Graph& g = graphs[i];
            const stage::Point point = r.markers.at(g.marker);
            testing::expectNear(point, *row.x, g.read.y, g.marker);
            testing::expectGuideLine(r, i + 1, time, point, "from the time axis");
            testing::expectGuideLine(r, n + i + 1, {kAxisX, point.y}, point,
                                     "from the position axis");
            const testing::Body& body = r.bodies.at(i + 1);
            testing::expectNear(body.centre, g.read.bodyX, kLineY, "body");
            EXPECT_EQ(body.radius, 20);
            EXPECT_EQ(body.color, g.color);
            EXPECT_EQ(body.fromTop, n - 1 - i) << "body A, drawn last, covers body B";
        }
        // Every line goes to the bottom in its turn: the last drawn lowest.
        for (int i = 1; i <= 2 * n; ++i)
            EXPECT_EQ(r.lines.at(i).childIndex, 2 * n - i) << "line " << i;
        if (!both) {
            EXPECT_TRUE(parked(r, "CurveCircle1")) << "windows 1 and 2 leave it parked";
        }
    }
}

TEST_F(QuestionTen, EachVariantJumpsAroundTheWindowsAndShowsThemWhole) {
    const auto whole = playThrough(kQuestion, 0, 3000);
    const std::vector<std::pair<int, int>> jumps[] = {
        {}, {{476, 764}, {1494, 1848}}, {{476, 1848}, {2537, 2837}}};
    for (int variant : {0, 1, 2}) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        const auto run = playThrough(kQuestion, variant, 3000);
        EXPECT_EQ(run.jumps, jumps[variant]);
        for (const FrameRange w :
             {FrameRange{2068, 2155}, FrameRange{2348, 2446}, FrameRange{2898, 2997}})
            for (int f = w.first; f <= w.last; ++f) {
                const Reading &got = run.seen.at(f), &want = whole.seen.at(f);
                EXPECT_EQ(got.markers.at("Neshangar").x, want.markers.at("Neshangar").x)
                    << "frame " << f;
                ASSERT_EQ(got.bodies.size(), want.bodies.size()) << "frame " << f;
                for (const auto& [i, body] : want.bodies)
                    EXPECT_EQ(got.bodies.at(i).centre.x, body.centre.x) << "frame " << f;
            }
    }
}

TEST_F(QuestionTen, AJumpFromTheThirdWindowIntoTheFirstLeavesWhatOnlyTheThirdDraws) {
    auto& p = play(kQuestion);
    step(2990 - 2);
    ASSERT_EQ(p.currentFrame(), 2990);
    const Reading before = testing::readGraph(p);
    run([&] { p.gotoAndPlay(2100); });  // as a movement command plays from a frame
    step();
    Reading r = testing::readGraph(p);
    EXPECT_EQ(p.currentFrame(), 2101);
    EXPECT_EQ(r.bodies.at(1).color, kBodyA) << "circle 1 is body A again";
    EXPECT_NEAR(r.bodies.at(1).centre.x, 2080 - 1.81 * r.markers.at("CurveCircle").y, 1e-9);
    EXPECT_EQ(r.bodies.at(2).centre.x, before.bodies.at(2).centre.x)
        << "circle 2 as window 3 left it";
    EXPECT_EQ(r.lines.at(3).dashes.size(), before.lines.at(3).dashes.size());
    EXPECT_EQ(r.lines.at(4).dashes.size(), before.lines.at(4).dashes.size());
    EXPECT_EQ(r.markers.at("CurveCircle1").y, before.markers.at("CurveCircle1").y);
    step(2156 - 2101);
    ASSERT_EQ(p.currentFrame(), 2156);
    r = testing::readGraph(p);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_TRUE(r.bodies.empty());
    EXPECT_TRUE(parked(r, "CurveCircle1"));
}

}  // namespace
}  // namespace zv::content
