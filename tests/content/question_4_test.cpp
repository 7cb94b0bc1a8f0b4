// Question 4 on its shipped page, on a phone: the curve and the body that
// travels it, frame by frame, their stacking, and variant 2, which skips both.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "drawings_seen.hpp"

namespace zv::content {
namespace {

using Names = std::vector<std::string>;
using Figures = std::map<std::string, std::string>;  // "" only says it is drawn

const std::string kCurve = "(88.00, 851.00) (267.20, 751.85) (284.10, 986.05) (445.00, 851.00)";

class QuestionFour : public testing::QuestionFigures {};

TEST_F(QuestionFour, EachFrameShowsTheCurveAndTheBodyWhereTheyStand) {
    // Tab 6 plays it with variant 1; variant 0 draws the same.
    for (int variant : {1, 0}) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        const auto ticks = watch(4, variant, 604);
        const std::pair<int, Figures> rows[] = {
            {2, {}},
            {232, {}},
            {233, {{"curve 1", kCurve}}},
            {280, {{"curve 1", ""}}},
            {281, {{"curve 1", ""}, {"circle 1", "(93.91, 847.82)"}}},  // at 1/90, not at the start
            {325, {{"curve 1", ""}, {"circle 1", "(273.36, 864.46)"}}},
            {370, {{"curve 1", ""}, {"circle 1", "(445.00, 851.00)"}}},
            {602, {{"curve 1", kCurve}, {"circle 1", "(445.00, 851.00)"}}},
            {603, {}},
            {604, {}},
        };
        for (const auto& [frame, figures] : rows)
            testing::expectShown(frame == 2 ? stoppedOn(4, variant, 2) : on(ticks, frame).shown,
                                 figures, frame);
    }
}

TEST_F(QuestionFour, TheBodyStandsAtPositionTwoOverTheCurve) {
    const auto ticks = watch(4, 1, 603);
    for (int f : {233, 281, 282, 450, 602}) {
        const auto& t = on(ticks, f);
        EXPECT_EQ(t.shown.style.at("curve 1"), "width 10.00 #00FFFF opacity 1.00");
        EXPECT_EQ(testing::bottom(t.order, 1), Names{"curve 1"}) << "frame " << f;
        if (f < 281) continue;
        EXPECT_EQ(t.shown.style.at("circle 1"), "radius 20.00 #FF6600 opacity 1.00");
        EXPECT_EQ(testing::bottom(t.order, 3), (Names{"curve 1", "T", "circle 1"}))
            << "frame " << f;
    }
}

TEST_F(QuestionFour, VariantTwoSkipsBothDrawings) {
    const auto ticks = watch(4, 2, 604);
    for (const auto& t : ticks) EXPECT_TRUE(t.shown.geometry.empty()) << "frame " << t.frame;
    const auto last = &on(ticks, 210) - ticks.data();
    EXPECT_EQ(ticks.at(last + 1).frame, 603) << "frame 211 jumps to 603";
}

}  // namespace
}  // namespace zv::content
