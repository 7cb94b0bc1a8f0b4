// Question 9 on its shipped page, on a phone: the graph reader over the parabola-shaped
// graph in its eight windows, the card of the three instants on top of the page on its
// frames, and the stretches that variant 2 jumps over.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "graph_questions.hpp"
#include "render/draw_list.hpp"

namespace zv::content {
namespace {

using testing::parked;
using testing::Reading;

constexpr double kAxisY = 399, kAxisX = 42.5, kLineY = 460;

// The eight windows in which the reader draws.
const std::vector<FrameRange> kWindows = {{127, 294},   {434, 573},   {822, 1040},  {1197, 1642},
                                          {1646, 1813}, {1867, 2016}, {2027, 2176}, {2177, 2377}};

bool inAWindow(int f) {
    for (const auto& w : kWindows)
        if (f >= w.first && f <= w.last) return true;
    return false;
}

class QuestionNine : public testing::GraphQuestion {
  protected:
    static constexpr int kQuestion = 9;
};

// Marker x, the graph's y there, the body's x.
struct Row {
    int frame;
    std::optional<double> x = std::nullopt;  // none: parked and removed
    double y = 0;
    double bodyX = 0;
};

TEST_F(QuestionNine, TheReaderStandsWhereTheWorkedPositionsPutIt) {
    const Row rows[] = {
        {126, {}},
        {127, 42.5, 349.63, 571.58},  // on the position axis: guide line 2 draws nothing
        {150, 42.5, 349.63, 571.58},
        {151, 45.22, 341.39, 584.42},
        {195, 164.9, 287.76, 668.09},
        {240, 287.3, 452.79, 410.64},  // 90 frames over the whole graph, below the time axis
        {294, 287.3, 452.79, 410.64},
        {295, {}},
        {433, {}},
        {434, 42.5, 349.63, 571.58},
        {534, 119.5, 205.66, 796.16},  // next to the highest point: the body furthest right
        {573, 119.5, 205.66, 796.16},
        {574, {}},
        {822, 42.5, 349.63, 571.58},
        {935, 287.3, 452.79, 410.64},
        {1040, 287.3, 452.79, 410.64},
        {1041, {}},
        {1197, 42.5, 349.63, 571.58},
        {1286, 119.5, 205.66, 796.16},
        {1353, 119.5, 205.66, 796.16},  // 67 frames at the highest point
        {1354, 120.5, 205.86, 795.86},
        {1520, 286.5, 452.65, 410.87},
        {1642, 286.5, 452.65, 410.87},
        {1643, {}},
        {1645, {}},
        {1646, 42.5, 349.63, 571.58},
        {1759, 287.3, 452.79, 410.64},
        {1813, 287.3, 452.79, 410.64},
        {1814, {}},
        {1866, {}},
        {1867, 119.5, 205.66, 789.16},  // c 1110: 7 left of window 4's body at the same point
        {1891, 120.5, 205.86, 788.86},
        {1987, 216.5, 395.93, 492.35},  // just short of the time axis (487.56 on it)
        {2016, 216.5, 395.93, 492.35},
        {2017, {}},
        {2026, {}},
        {2027, 42.5, 349.63, 571.58},
        {2176, 287.3, 452.79, 410.64},
        {2177, 42.5, 349.63, 571.58},  // window 8 straight after window 7
        {2377, 287.3, 452.79, 410.64},
        {2378, {}},
    };
    const auto run = playThrough(kQuestion, 1, 2380);
    EXPECT_TRUE(run.jumps.empty());
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(row.frame));
        const Reading& r = run.seen.at(row.frame);
        if (!row.x) {
            testing::expectParkedAndRemoved(r);
            continue;
        }
        // The lines run between the markers as they stand.
        const stage::Point time = r.markers.at("Neshangar"), point = r.markers.at("CurveCircle");
        testing::expectNear(time, *row.x, kAxisY, "time marker");
        testing::expectNear(point, *row.x, row.y, "graph-point marker");
        testing::expectGuideLine(r, 1, time, point, "down from the time axis");
        testing::expectGuideLine(r, 2, {kAxisX, point.y}, point, "across from the position axis");
        EXPECT_EQ(r.lines.at(2).childIndex, 0) << "drawn last at the bottom";
        EXPECT_EQ(r.lines.at(1).childIndex, 1);
        ASSERT_EQ(r.bodies.size(), 1u);
        const testing::Body& body = r.bodies.at(1);
        testing::expectNear(body.centre, row.bodyX, kLineY, "body");
        EXPECT_EQ(body.radius, 20);
        EXPECT_EQ(body.color, 0xFF6600u);
    }
    // Drawn on every frame of the eight windows and on none between them.
    for (const auto& [f, r] : run.seen) {
        if (f < 3) continue;
        EXPECT_EQ(r.bodies.size(), inAWindow(f) ? 1u : 0u) << "frame " << f;
        EXPECT_EQ(parked(r, "Neshangar"), !inAWindow(f)) << "frame " << f;
    }
}

TEST_F(QuestionNine, TheCardStandsAboveTheBodyOnItsFramesOnly) {
    const auto run = playThrough(kQuestion, 1, 1042);
    for (const auto& [f, r] : run.seen) {
        if (f < 127 || !inAWindow(f)) continue;
        // Outside the card's frames the body is the topmost child.
        EXPECT_EQ(r.bodies.at(1).fromTop, f >= 949 && f <= 1040 ? 1 : 0) << "frame " << f;
    }
    auto& p = question(kQuestion);
    auto card = p.placedAs<stage::Container>("S2_3_4");
    EXPECT_FALSE(p.hasChild(*card)) << "off the page after frame 1040";

    // In the drawing the card's picture comes after everything else of the page.
    play(kQuestion, 1);
    step(1000 - 2);
    ASSERT_EQ(p.currentFrame(), 1000);
    card = p.placedAs<stage::Container>("S2_3_4");
    ASSERT_TRUE(p.hasChild(*card));
    EXPECT_EQ(p.childIndex(*card), p.numChildren() - 1);
    const stage::DisplayObject* lastOfPage = nullptr;
    bool bodyDrawn = false;
    auto body = p.drawings.CircleShape.live(p, 1);
    ASSERT_NE(body, nullptr);
    for (const auto& d : render::recordDrawing(*root_)) {
        if (!p.contains(*d.object)) continue;
        lastOfPage = d.object;
        bodyDrawn = bodyDrawn || d.object == body.get();
    }
    EXPECT_TRUE(bodyDrawn);
    ASSERT_NE(lastOfPage, nullptr);
    EXPECT_TRUE(card->contains(*lastOfPage));
}

TEST_F(QuestionNine, ACardStillPlacedPastItsFramesIsTakenOffAndStaysOff) {
    testing::AssetsCopy copy;
    copy.editJson("pages/page2_3_4_M.json", [](nlohmann::json& page) {
        for (auto& o : page["objects"])
            if (o.value("name", "") == "S2_3_4") o["span"] = {949, 1100};
    });
    load("phone", copy.dir);
    auto& p = play(kQuestion, 1);
    step(1040 - 2);
    auto card = p.placed("S2_3_4");
    ASSERT_EQ(p.currentFrame(), 1040);
    EXPECT_EQ(p.childIndex(*card), p.numChildren() - 1);
    step();
    EXPECT_FALSE(p.hasChild(*card)) << "frame 1041";
    step(60);
    EXPECT_EQ(p.currentFrame(), 1101);
    EXPECT_FALSE(p.hasChild(*p.placed("S2_3_4"))) << "a removed object stays off within its span";
}

TEST_F(QuestionNine, VariantTwoJumpsOverFiveStretchesAndNeverPlacesTheCard) {
    const auto run = playThrough(kQuestion, 2, 2400);
    EXPECT_EQ(run.jumps, (std::vector<std::pair<int, int>>{
                             {431, 575}, {820, 1042}, {1195, 1644}, {1865, 2019}, {2173, 2378}}));
    // The marker moves only in windows 1, 5 and 7, 2.72 a frame.
    double x = -100;
    for (const auto& [f, r] : run.seen) {
        const double now = r.markers.at("Neshangar").x;
        if (now != x && now != -100 && x != -100) {
            EXPECT_NEAR(now - x, 2.72, 1e-9) << "frame " << f;
        }
        if (now != -100) {
            EXPECT_TRUE((f >= 127 && f <= 294) || (f >= 1646 && f <= 1813) ||
                        (f >= 2027 && f <= 2173) || f == 2378)
                << "frame " << f;
        }
        x = now;
    }
    // The landing tick shows window 7's last picture, frame 2173's; the next is parked.
    testing::expectNear(run.seen.at(2378).markers.at("Neshangar"), 287.3, kAxisY,
                        "jumped from 2173");
    EXPECT_EQ(run.seen.at(2378).bodies.size(), 1u);
    EXPECT_TRUE(parked(run.seen.at(2379), "Neshangar"));
    EXPECT_TRUE(run.seen.at(2379).bodies.empty());
    EXPECT_FALSE(question(kQuestion).wasPlaced("S2_3_4")) << "its frames were jumped over";
    EXPECT_EQ(stage_->scheduler().failures(), 0u) << "no object to restack is no failure";

    EXPECT_TRUE(playThrough(kQuestion, 0, 2400).jumps.empty());
}

}  // namespace
}  // namespace zv::content
