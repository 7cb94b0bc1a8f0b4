// Question 3 on its shipped page, on a phone: what its thirteen elements draw
// where, frame by frame, how they stack, and what each variant's skip leaves.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "drawings_seen.hpp"

namespace zv::content {
namespace {

using Names = std::vector<std::string>;
using Figures = std::map<std::string, std::string>;  // "" only says it is drawn

// Each text lists a curve's start, its two inner points and its end.
const std::string kCurve1 = "(69.05, 526.15) (159.50, 499.05) (188.00, 614.05) (255.35, 586.05)";
const std::string kCurve2 = "(428.00, 601.00) (607.20, 501.85) (624.10, 736.05) (785.00, 601.00)";
// The loop almost closes: its end is about one unit from its start, so the body's resting place
// after the trip differs from where it waited.
const std::string kCurve4 = "(700.45, 596.60) (339.70, 783.50) (497.80, 362.65) (701.50, 596.45)";
const std::string kCurve5 = "(440.60, 620.80) (604.45, 494.30) (627.40, 757.05) (795.15, 619.95)";
const std::string kCurve6 = "(462.80, 605.00) (596.20, 516.30) (642.90, 739.10) (774.80, 633.00)";
// The body does not stop exactly on curve 1's end, (255.35, 586.05), so the two need separate
// expectations.
const std::string kBody1End = "(255.72, 583.68)";  // at 80/102 + 0.07

class QuestionThree : public testing::QuestionFigures {};

// insert keeps the entry already in a when b has the same name, so this can add a figure but not
// give a listed one a new position. Taking a by value leaves the shared sets below unchanged.
Figures plus(Figures a, const Figures& b) {
    a.insert(b.begin(), b.end());
    return a;
}

TEST_F(QuestionThree, EachFrameShowsItsFiguresWhereTheyStand) {
    // One run supplies the rows from frame 3 on. Many rows come in pairs around a change, such as
    // 160 and 161, so a drawing that appears or goes one frame early or late fails.
    const auto ticks = watch(3, 0, 1167);
    const Figures body1 = {{"circle 1", ""}};
    const Figures lit = plus(body1, {{"curve 1", ""}});  // the first scene, settled
    const Figures bodies = plus(lit, {{"curve 5", ""}, {"circle 5", ""}, {"circle 6", ""}});
    const Figures path = plus(bodies, {{"curve 6", ""}});
    const std::string vector = "(462.80, 605.00) to (774.80, 633.00)";
    // All four y are 601, which is what curve 3 becomes once MyT reaches zero.
    const std::string straight =
        "(428.00, 601.00) (607.20, 601.00) (624.10, 601.00) (785.00, 601.00)";
    // Moving figures follow a parameter that grows by a fixed step. Circle 4 starts after frame
    // 700 and gains 1/100 a frame, so frame 750 is at 0.5: x = (700.45 + 3 * 339.70 + 3 * 497.80 +
    // 701.50) / 8 = 489.31. Curve 3 loses 1/40 a frame after 430, so at frame 450 the first inner
    // y is 601 - 0.5 * 99.15, about 551.42.
    const std::pair<int, Figures> rows[] = {
        {2, {}},
        {3, {{"circle 1", "(67.18, 526.52)"}}},  // at the parameter 0.07
        {70, {{"circle 1", "(67.18, 526.52)"}}},
        {71, {{"circle 1", "(70.49, 525.50)"}}},
        {110, {{"circle 1", "(172.47, 558.12)"}}},
        {150, {{"circle 1", kBody1End}}},
        {160, {{"circle 1", kBody1End}}},
        // Curve 1 blinks three times, then stays.
        {161, {{"circle 1", kBody1End}, {"curve 1", kCurve1}}},
        {165, lit},
        {166, body1},
        {171, lit},
        {176, body1},
        {181, lit},
        {190, body1},
        {191, lit},
        {266, plus(lit, {{"curve 2", kCurve2}})},
        {280, plus(lit, {{"curve 2", ""}})},
        {281, plus(lit, {{"curve 2", ""}, {"circle 2", "(432.64, 598.49)"}})},  // at 1/115
        {338, plus(lit, {{"curve 2", ""}, {"circle 2", "(614.58, 615.23)"}})},
        {395, plus(lit, {{"curve 2", ""}, {"circle 2", "(785.00, 601.00)"}})},
        {420, plus(lit, {{"curve 2", ""}, {"circle 2", "(785.00, 601.00)"}})},
        {421, plus(lit, {{"curve 2", ""}})},  // the body goes before its curve
        {430, plus(lit, {{"curve 2", kCurve2}})},
        // Curve 3 straightens: its inner points' y go to 601 as MyT falls from 0.975.
        {431, plus(lit, {{"curve 3",
                          "(428.00, 601.00) (607.20, 504.33) (624.10, 732.67) (785.00, 601.00)"}})},
        {450, plus(lit, {{"curve 3",
                          "(428.00, 601.00) (607.20, 551.42) (624.10, 668.52) (785.00, 601.00)"}})},
        {470, plus(lit, {{"curve 3", straight}})},
        {480, plus(lit, {{"curve 3", ""}})},
        {481, plus(lit, {{"curve 3", ""}, {"circle 3", "(441.14, 601.00)"}})},  // at 1/40
        {500, plus(lit, {{"curve 3", ""}, {"circle 3", "(613.36, 601.00)"}})},
        {520, plus(lit, {{"curve 3", ""}, {"circle 3", "(785.00, 601.00)"}})},
        {560,
         {{"circle 1", kBody1End},
          {"curve 1", kCurve1},
          {"curve 3", straight},
          {"circle 3", "(785.00, 601.00)"}}},
        {561, lit},
        // The loop's body waits at its start before the loop shows.
        {581, plus(lit, {{"circle 4", "(700.45, 596.60)"}})},
        {600, plus(lit, {{"circle 4", "(700.45, 596.60)"}})},
        {601, plus(lit, {{"curve 4", kCurve4}, {"circle 4", "(700.45, 596.60)"}})},
        {700, plus(lit, {{"curve 4", ""}, {"circle 4", "(700.45, 596.60)"}})},
        {701, plus(lit, {{"curve 4", ""}, {"circle 4", "(689.78, 602.03)"}})},
        {750, plus(lit, {{"curve 4", ""}, {"circle 4", "(489.31, 578.94)"}})},
        {800, plus(lit, {{"curve 4", ""}, {"circle 4", "(701.50, 596.45)"}})},
        {824, plus(lit, {{"curve 4", ""}, {"circle 4", "(701.50, 596.45)"}})},
        {825, lit},
        {851, plus(lit, {{"curve 5", kCurve5},
                         {"circle 5", "(462.80, 605.00)"},
                         {"circle 6", "(774.80, 633.00)"}})},
        // Curve 6 blinks three times, then stays.
        {871, plus(bodies, {{"curve 6", kCurve6}})},
        {876, bodies},
        {896, bodies},
        {901, path},
        {997, path},
        {998, plus(path, {{"vector 1", vector}})},
        // The vector blinks off twice.
        {1116, path},
        {1121, plus(path, {{"vector 1", vector}})},
        {1126, path},
        {1131, plus(path, {{"vector 1", vector}})},
        {1165,
         {{"circle 1", kBody1End},
          {"curve 1", kCurve1},
          {"curve 5", kCurve5},
          {"circle 5", "(462.80, 605.00)"},
          {"circle 6", "(774.80, 633.00)"},
          {"curve 6", kCurve6},
          {"vector 1", vector}}},
        {1166, {}},
        {1167, {}},
    };
    // Frame 2 is read by stoppedOn in a playback of its own, not from the recorded ticks.
    for (const auto& [frame, figures] : rows)
        testing::expectShown(frame == 2 ? stoppedOn(3, 0, 2) : on(ticks, frame).shown, figures,
                             frame);
}

// Looks at each recorded frame, not at chosen ones, so a style that changes for a single frame
// during a blink or a move is caught.
TEST_F(QuestionThree, EachDrawingKeepsItsOwnStyleOnEveryFrame) {
    const std::map<std::string, std::string> styles = {
        {"circle 1", "radius 15.00 #FF6600 opacity 1.00"},
        {"circle 2", "radius 20.00 #FF6600 opacity 1.00"},
        {"circle 3", "radius 20.00 #FF6600 opacity 1.00"},
        {"circle 4", "radius 20.00 #FF6600 opacity 1.00"},
        {"circle 5", "radius 13.00 #FF6600 opacity 1.00"},
        {"circle 6", "radius 13.00 #FF6600 opacity 1.00"},
        {"curve 1", "width 10.00 #00F0FF opacity 1.00"},
        {"curve 2", "width 10.00 #00FFFF opacity 1.00"},
        {"curve 3", "width 10.00 #00FFFF opacity 1.00"},
        {"curve 4", "width 10.00 #00FFFF opacity 1.00"},
        {"curve 5", "width 10.00 #00F0FF opacity 1.00"},
        {"curve 6", "width 15.00 #00F0FF opacity 1.00"},
        {"vector 1", "width 13.00 #FF0000 opacity 1.00"},  // nothing glows
    };
    // Counts the frames on which each drawing was seen.
    std::map<std::string, int> seen;
    for (const auto& t : watch(3, 0, 1166))
        for (const auto& [name, style] : t.shown.style) {
            // Stops at a name the table does not have, before styles.at would throw on it.
            ASSERT_TRUE(styles.count(name)) << name;
            EXPECT_EQ(style, styles.at(name)) << name << " on frame " << t.frame;
            ++seen[name];
        }
    // Each name counted is known to be in the table, so equal sizes mean that no entry went
    // unseen. This must come before the lookups below, because operator[] would add a missing name
    // and raise the size.
    EXPECT_EQ(seen.size(), styles.size()) << "every drawing shows";
    // Three blinks of five frames, from 161, 171 and 181, then 975 frames without a break: 990.
    EXPECT_EQ(seen["curve 1"], 5 + 5 + 5 + (1165 - 191 + 1));
    // 118 frames up to the first blink, 5 between the two, and 35 to the end: 158.
    EXPECT_EQ(seen["vector 1"], (1115 - 998 + 1) + 5 + (1165 - 1131 + 1));
}

TEST_F(QuestionThree, TheDrawingsStackByTheirArguments) {
    const auto ticks = watch(3, 0, 1166);
    // Listed from the bottom up: a later curve goes under the earlier ones, so curve 6 is lowest.
    const Names curvesUnder = {"curve 6", "curve 5", "curve 1", "T"};
    // Listed from the top down, unlike the curves above.
    const Names vectorMade = {"circle 6", "vector 1", "circle 5", "circle 1", "T"};
    const Names vectorOnTop = {"vector 1", "circle 6", "circle 5", "circle 1", "T"};
    struct Row {
        int frame;
        Names bottom, top;  // the lowest children from the bottom up; the highest from the top down
    } rows[] = {
        {3, {"T"}, {"circle 1", "T"}},
        {161, {"curve 1", "T"}, {"circle 1", "T"}},
        // Circle 2 at position 2, over the two curves at the bottom.
        {281, {"curve 2", "curve 1", "circle 2", "T"}, {"circle 1", "T"}},
        {420, {"curve 2", "curve 1", "circle 2", "T"}, {"circle 1", "T"}},
        {431, {"curve 3", "curve 1", "T"}, {"circle 1", "T"}},
        {481, {"curve 3", "curve 1", "T"}, {"circle 3", "circle 1", "T"}},
        {601, {"curve 4", "curve 1", "T"}, {"circle 4", "circle 1", "T"}},
        {851, {"curve 5", "curve 1", "T"}, {"circle 6", "circle 5", "circle 1", "T"}},
        {901, curvesUnder, {"circle 6", "circle 5", "circle 1", "T"}},
        // Each stretch of the vector starts one below the top and goes on top after.
        {998, curvesUnder, vectorMade},
        {999, curvesUnder, vectorOnTop},
        {1121, curvesUnder, vectorMade},
        {1122, curvesUnder, vectorOnTop},
        {1131, curvesUnder, vectorMade},
        {1165, curvesUnder, vectorOnTop},
    };
    for (const Row& r : rows) {
        const auto& order = on(ticks, r.frame).order;
        // Only as many children are compared as the row names, so a row may leave the middle of
        // the stack open.
        EXPECT_EQ(testing::bottom(order, r.bottom.size()), r.bottom) << "frame " << r.frame;
        EXPECT_EQ(testing::top(order, r.top.size()), r.top) << "frame " << r.frame;
    }
    // What the screen shows: the curves under everything, the vector over the bodies.
    EXPECT_EQ(on(ticks, 1000).drawn, (Names{"curve 6", "curve 5", "curve 1", "circle 1", "circle 5",
                                            "circle 6", "vector 1"}));
}

TEST_F(QuestionThree, ABlinkingDrawingComesBackAsANewDrawing) {
    auto& p = play(3);
    // Only plays forward: if the frame is already reached it returns at once, so the calls below
    // must ask for frames in rising order. It gives curve 1's drawing as it stands there, or null
    // while the curve is blinked off.
    auto advanceTo = [&](int f) {
        while (p.currentFrame() < f) step();
        return p.drawings.CurveShape.live(p, 1);
    };
    auto first = advanceTo(161);  // kept alive, so that a new one cannot take its address
    EXPECT_EQ(advanceTo(165), first) << "redrawn in place while shown";
    EXPECT_EQ(advanceTo(166), nullptr);
    auto second = advanceTo(171);
    EXPECT_NE(second, first);
    auto last = advanceTo(191);
    EXPECT_NE(last, second);
    // The same object from frame 191 to 1165 means it was not made again after the last blink.
    EXPECT_EQ(advanceTo(1165), last) << "it stays";
}

// The skips leave before the later figures begin: variant 2 at 226, ahead of curve 2 on 266, and
// variant 1 at 812, ahead of curve 5 on 851.
TEST_F(QuestionThree, EachVariantDrawsUpToItsSkipAndNothingAfterIt) {
    struct Case {
        int variant;
        int lastRun;  // the frame the jump leaves for 1166
        Names everDrawn;
    } cases[] = {
        {1,
         812,
         {"circle 1", "circle 2", "circle 3", "circle 4", "curve 1", "curve 2", "curve 3",
          "curve 4"}},
        {2, 226, {"circle 1", "curve 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.variant));
        const auto ticks = watch(3, c.variant, 1167);
        // The map sorts the names, so everDrawn has to be listed in alphabetical order to match.
        std::map<std::string, bool> ever;
        // Zero stands for not found. The assertion after the loop relies on this, and it also
        // keeps jump - 1 from wrapping around.
        std::size_t jump = 0;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            for (const auto& [name, g] : ticks[i].shown.geometry) ever[name] = true;
            if (ticks[i].frame == 1166) jump = i;
        }
        ASSERT_GT(jump, 0u);
        Names drawn;
        for (const auto& [name, yes] : ever) drawn.push_back(name);
        EXPECT_EQ(drawn, c.everDrawn);
        // The frame that jumps is not recorded itself: for variant 1 the ticks go from 811
        // straight to 1166.
        EXPECT_EQ(ticks[jump - 1].frame, c.lastRun - 1);
        // The target shows the drawings of the frame jumped from; the next frame draws nothing.
        EXPECT_EQ(ticks[jump].shown.geometry.count("circle 1"), 1u);
        EXPECT_EQ(ticks[jump + 1].frame, 1167);
        EXPECT_TRUE(ticks[jump + 1].shown.geometry.empty());
    }
}

}  // namespace
}  // namespace zv::content
