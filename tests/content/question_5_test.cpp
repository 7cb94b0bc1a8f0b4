// Question 5 on its shipped page, on a phone: the vector whose head draws back
// along the path and returns, the number beside it, and the variants that skip them.

#include "content/question_5.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "drawings_seen.hpp"

namespace zv::content {
namespace {

using Names = std::vector<std::string>;
using Figures = std::map<std::string, std::string>;

class QuestionFive : public testing::QuestionFigures {};

// The tail stays at the path's parameter 0.05.
Figures vectorAndNumber(const char* head, const char* number) {
    // Only the head and the digits are parameters. The tail and the number's place are fixed here,
    // so a row fails if either moves with the head.
    return {{"vector 1", std::string("(44.18, 1256.65) to ") + head},
            {"Persian number 2", std::string(number) + " (165.00, 1214.00)"}};
}

TEST_F(QuestionFive, TheHeadDrawsBackAndReturnsWithItsNumberBesideIt) {
    // The head's parameter is 1 up to frame 1020, then falls by 1/136 a frame to 82/136 on 1074,
    // holds for one frame and climbs back by the same step. The number shows its reciprocal: frame
    // 1050 is at 106/136, and 136/106 rounds to 1.28.
    const auto ticks = watch(5, 0, 1304);
    // The number: a plus, one digit, the slash for a separator and two digits.
    const std::pair<int, Figures> rows[] = {
        {2, {}},
        {993, {}},
        {994, vectorAndNumber("(286.45, 1060.55)", "+1/00")},
        {1020, vectorAndNumber("(286.45, 1060.55)", "+1/00")},
        {1021, vectorAndNumber("(284.41, 1062.17)", "+1/01")},
        {1050, vectorAndNumber("(226.72, 1108.34)", "+1/28")},
        {1074, vectorAndNumber("(180.81, 1145.55)", "+1/66")},  // at 82/136
        {1075, vectorAndNumber("(180.81, 1145.55)", "+1/66")},
        {1100, vectorAndNumber("(228.67, 1106.77)", "+1/27")},
        {1128, vectorAndNumber("(284.41, 1062.17)", "+1/01")},
        {1129, vectorAndNumber("(286.45, 1060.55)", "+1/00")},
        {1302, vectorAndNumber("(286.45, 1060.55)", "+1/00")},
        {1303, {}},
        {1304, {}},
    };
    for (const auto& [frame, figures] : rows)
        testing::expectShown(frame == 2 ? stoppedOn(5, 0, 2) : on(ticks, frame).shown, figures,
                             frame);
}

TEST_F(QuestionFive, TheVectorLiesAtTheBottomAndTheNumberOnTop) {
    const auto ticks = watch(5, 0, 1303);
    for (const auto& t : ticks) {
        // The figure stands only on these frames; elsewhere the style lookups by name would throw.
        if (t.frame < 994 || t.frame > 1302) continue;
        SCOPED_TRACE("frame " + std::to_string(t.frame));
        EXPECT_EQ(t.shown.style.at("vector 1"), "width 10.00 #FF0000 opacity 1.00");
        EXPECT_EQ(t.shown.style.at("Persian number 2"), "tint #00F0FF opacity 1.00");
        EXPECT_EQ(testing::bottom(t.order, 1), Names{"vector 1"});
        EXPECT_EQ(testing::top(t.order, 1), Names{"Persian number 2"});
        EXPECT_EQ(t.drawn, (Names{"vector 1", "Persian number 2"})) << "as the screen shows them";
    }
}

// The whole playback is checked, so a figure that flashed for one frame around the skip would fail
// too.
TEST_F(QuestionFive, VariantsOneAndTwoSkipTheWholeFigure) {
    for (int variant : {1, 2}) {
        const auto ticks = watch(5, variant, 1304);
        for (const auto& t : ticks)
            EXPECT_TRUE(t.shown.geometry.empty()) << "variant " << variant << " frame " << t.frame;
    }
}

// The comparison is exact, so the result must be the very double that the literal gives: 136/82 is
// 1.6585 and has to come out as 1.66.
TEST(QuestionFiveNumber, IsOneOverTheParameterToTwoDecimals) {
    const struct {
        double MyT, shown;
    } cases[] = {{1, 1}, {135 / 136.0, 1.01}, {82 / 136.0, 1.66}, {0.5, 2}, {0.8, 1.25}};
    for (const auto& c : cases) EXPECT_EQ(reciprocalInHundredths(c.MyT), c.shown) << c.MyT;
    // Zero has to give a NaN rather than an infinity. It needs isnan, because a NaN compares
    // unequal even to itself.
    EXPECT_TRUE(std::isnan(reciprocalInHundredths(0))) << "an infinite number draws nothing";
}

}  // namespace
}  // namespace zv::content
