// Each question played through on its shipped page in every explanation variant:
// the frames it shows are its frames less the skip ranges of that variant.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "question_pages.hpp"

namespace zv::content {
namespace {

// Frames first..last are never shown; the page jumps to `target`.
struct Skipped {
    int question, variant, first, last, target;
};

const std::vector<Skipped> kSkipped = {
    {3, 1, 812, 1165, 1166},   {3, 2, 226, 1165, 1166},   {4, 2, 211, 602, 603},
    {5, 1, 829, 1302, 1303},   {5, 2, 226, 1302, 1303},   {6, 1, 952, 1553, 1554},
    {6, 1, 1971, 2468, 2469},  {6, 2, 479, 1553, 1554},   {6, 2, 1971, 2468, 2469},
    {7, 1, 907, 1421, 1422},   {7, 2, 495, 1421, 1422},   {8, 2, 487, 698, 699},
    {8, 2, 930, 1175, 1176},   {8, 2, 1364, 1514, 1515},  {8, 2, 2372, 2522, 2523},
    {9, 2, 431, 574, 575},     {9, 2, 820, 1041, 1042},   {9, 2, 1195, 1643, 1644},
    {9, 2, 1865, 2018, 2019},  {9, 2, 2173, 2377, 2378},  {10, 1, 476, 763, 764},
    {10, 1, 1494, 1847, 1848}, {10, 2, 476, 1847, 1848}, {10, 2, 2537, 2836, 2837},
};

// On the desktop the script runs up to the last question frame and no track end
// stops the page before it (no command record has built the track).
class SkipRanges : public testing::QuestionBook {
protected:
    void SetUp() override { load("desktop"); }
};

TEST_F(SkipRanges, EachVariantShowsItsQuestionLessItsSkippedFrames) {
    for (int q = 1; q <= 10; ++q) {
        for (int variant : {0, 1, 2, 3}) {
            SCOPED_TRACE("question " + std::to_string(q) + " variant " + std::to_string(variant));
            auto& p = play(q, variant);
            const int last = static_cast<int>(p.I_TotalFrames);
            std::set<int> expected;
            for (int f = 3; f <= last; ++f) expected.insert(f);
            for (const Skipped& s : kSkipped)
                if (s.question == q && s.variant == variant)
                    for (int f = s.first; f <= s.last; ++f) expected.erase(f);
            std::set<int> shown;
            int previous = p.currentFrame();
            while (p.currentFrame() <= last && p.isPlaying()) {
                step();
                int f = p.currentFrame();
                if (f != previous + 1) {
                    // A jump shows the target at once; the next tick runs the script there plus one.
                    bool listed = false;
                    for (const Skipped& s : kSkipped)
                        listed |= s.question == q && s.variant == variant && s.first == previous + 1 && s.target == f;
                    EXPECT_TRUE(listed) << "jump from " << previous + 1 << " to " << f;
                }
                if (f <= last) shown.insert(f);
                previous = f;
            }
            EXPECT_EQ(shown, expected);
        }
    }
}

TEST_F(SkipRanges, APageStoppedInsideARangeJumpsToItsEndAndPlays) {
    auto& p = play(7, 1);  // skips 907 to 1421, to 1422
    struct Case {
        int stoppedOn, frame;
        bool playing;
    } cases[] = {{906, 906, false}, {907, 1422, true}, {1000, 1422, true}, {1421, 1422, true}, {1422, 1422, false}};
    for (const Case& c : cases) {
        run([&] { p.gotoAndStop(c.stoppedOn); });  // as a movement command can leave it
        step();
        EXPECT_EQ(p.currentFrame(), c.frame) << "stopped on " << c.stoppedOn;
        EXPECT_EQ(p.isPlaying(), c.playing) << "stopped on " << c.stoppedOn;
    }
}

TEST_F(SkipRanges, AChangeOfVariantWhilePlayingChangesTheNextJump) {
    auto& p = play(3, 0);
    run([&] { p.gotoAndPlay(220); });
    step(3);
    ASSERT_EQ(p.currentFrame(), 223);
    p.ExplainType = 2;  // as a command record writes it
    step(3);
    EXPECT_EQ(p.currentFrame(), 1166) << "frame 226 jumps";
}

TEST_F(SkipRanges, ATargetPastTheTimelinesLastFrameLeavesThePageStandingThere) {
    auto& p = play(3, 1);
    run([&] { p.gotoAndStop(900); });
    const int end = p.totalFrames();
    struct Case {
        const char* what;
        int target;
        int frame;
        bool playing;
    } cases[] = {
        {"one past the last frame", end + 1, end, false},
        {"far past it", end + 100000, end, false},
        {"the last frame itself plays on", end, end, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run([&] {
            p.gotoAndStop(900);
            runSkipTests(p, {{1, 850, c.target}});
        });
        EXPECT_EQ(p.currentFrame(), c.frame);
        EXPECT_EQ(p.isPlaying(), c.playing);
    }
}

}  // namespace
}  // namespace zv::content
