// The question-script frame: ramps, windows, an element's drawing and removal,
// the tab reports of all ten questions and the hook bodies of the menus.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/tab_tables.hpp"
#include "question_pages.hpp"

namespace zv::content {
namespace {

// The frames asked for sit on or next to the ends of pieces, where an off-by-one in a range or in
// the counting base would show.
TEST(Ramp, HoldsRisesAndFallsByFrame) {
    // A rising piece gives its offset plus (frame - base) / length: frame 207 gives 0.082 + 1/60
    // and frame 250 gives 0.082 + 44/60. The last held piece repeats that end value, so the ramp
    // doesn't jump at 251.
    const Ramp holdRiseHold = {held(1, 206, 0.082), rising(207, 250, 206, 60, 0.082),
                               held(251, kOnward, (250 - 206) / 60.0 + 0.082)};
    // A falling piece counts down to its base: frame 1074 gives (1156 - 1074) / 136 = 82/136. The
    // rise counts up from 993, so frame 1075 gives 82/136 as well and the two meet without a step;
    // at 1129 it reaches 136/136 = 1, the value held at the start.
    const Ramp fallRise = {held(994, 1020, (1129 - 993) / 136.0), falling(1021, 1074, 1156, 136, 0),
                           rising(1075, 1129, 993, 136, 0)};
    // Frames 21 to 30 belong to neither piece. The ramp ends at (40 - 30) / 10 = 1, which is what
    // frame 50 must still give.
    const Ramp withGap = {held(10, 20, 0.5), rising(31, 40, 30, 10, 0)};
    struct Case {
        const Ramp* ramp;
        int frame;
        double value;
        const char* what;
    } cases[] = {
        {&holdRiseHold, 1, 0.082, "held from the first frame"},
        {&holdRiseHold, 206, 0.082, "the last held frame"},
        {&holdRiseHold, 207, 0.082 + 1 / 60.0, "one step on the first rising frame"},
        {&holdRiseHold, 250, 0.082 + 44 / 60.0, "the rise's end"},
        {&holdRiseHold, 100000, 0.082 + 44 / 60.0, "held onward"},
        {&fallRise, 994, 1, "held at the value the pieces after it reach"},
        {&fallRise, 1021, 135 / 136.0, "falling"},
        {&fallRise, 1074, 82 / 136.0, "the fall's end"},
        {&fallRise, 1075, 82 / 136.0, "the rise starts where the fall ended"},
        {&withGap, 25, 0.5, "a gap takes the end of the piece before it"},
        {&withGap, 3, 0.5, "before every piece: the first piece's start"},
        {&withGap, 50, 1, "after every piece: the last piece's end"},
    };
    // The comparison allows a few units in the last place, so sums such as 0.082 + 44/60 needn't
    // match bit for bit.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(rampValue(*c.ramp, c.frame), c.value) << c.what;
    EXPECT_EQ(rampValue({}, 5), 0) << "no pieces";
}

TEST(Window, IsTheUnionOfItsInclusiveRanges) {
    // A blinking window: five frames on, five off, three times, then on for good.
    const std::vector<FrameRange> blinking = {{161, 165}, {171, 175}, {181, 185}, {191, 1165}};
    for (int f : {161, 165, 171, 175, 181, 185, 191, 1165}) EXPECT_TRUE(inWindow(blinking, f)) << f;
    // These are the direct neighbours of the range ends, so 165 is inside while 166 and 170 are
    // outside.
    for (int f : {2, 160, 166, 170, 176, 180, 186, 190, 1166}) EXPECT_FALSE(inWindow(blinking, f)) << f;
}

TEST(QuestionScripts, TheContentChecksSeeTheWindowsOfTheScriptsElements) {
    // Joins the first frame of the first range to the last frame of the last one, so gaps between
    // ranges don't show in the text. It needs at least one range per window, since front and back
    // of an empty vector are undefined.
    auto names = [](const QuestionFrames& q) {
        std::vector<std::string> out;
        for (const auto& w : q.windows)
            out.push_back(w.element + " " + std::to_string(w.frames.front().first) + "-" +
                          std::to_string(w.frames.back().last));
        return out;
    };
    EXPECT_EQ(names(questionFrames(1)), (std::vector<std::string>{"vector 1 84-280", "circle 2 3-280"}));
    EXPECT_EQ(names(questionFrames(2)), (std::vector<std::string>{"circle 1 3-299", "vector 1 191-299"}));
    for (int q = 1; q <= 10; ++q) {
        EXPECT_EQ(questionScript(q).frames.question, q);
        // Compares addresses: looking up by page must return the very script that looking up by
        // number does, not an equal copy.
        EXPECT_EQ(questionScriptOf(questionScript(q).frames.page), &questionScript(q));
    }
    EXPECT_EQ(questionScriptOf("page0_1_D"), nullptr);
}

class PageHooks : public testing::QuestionBook {
protected:
    void SetUp() override { load("phone"); }
};

TEST_F(PageHooks, TheTabReportWritesEachQuestionsTabAndGroup) {
    const std::optional<const char*> kept;  // m_TabNum keeps its text
    struct Report {
        int question;
        std::optional<const char*> tab[4];  // variants 0, 1, 2 and 3
        const char* group;
    } reports[] = {
        {1, {"1", "1", "1", "1"}, "1"},      // questions 1 and 2: one tab whatever the variant
        {2, {"2", "2", "2", "2"}, "2"},      //
        {3, {"3", "4", "5", kept}, "3"},     //
        {4, {kept, "6", "7", kept}, "4"},    // knows only variants 1 and 2
        {5, {"8", "9", "10", kept}, "5"},    //
        {6, {"1", "2", "3", kept}, "1"},     //
        {7, {"4", "5", "6", kept}, "2"},     //
        {8, {kept, "7", "8", kept}, "3"},    //
        {9, {kept, "9", "10", kept}, "4"},   //
        {10, {"11", "12", "13", kept}, "5"}, //
    };
    for (const Report& r : reports) {
        auto& p = play(r.question);
        for (int variant = 0; variant < 4; ++variant) {
            // Two earlier texts tell a kept tab from a written one. With "5" alone, question 3 in
            // variant 2 would pass even if nothing were written.
            for (const char* before : {"", "5"}) {
                SCOPED_TRACE("question " + std::to_string(r.question) + " variant " + std::to_string(variant) +
                             " m_TabNum '" + before + "'");
                p.setFieldText("m_TabNum", before);
                // No group is called "x", so the check below fails unless the group is written,
                // even where the tab is kept.
                p.setFieldText("m_TabNumG", "x");
                p.ExplainType = variant;
                const std::string want = r.tab[variant] ? *r.tab[variant] : before;
                // The returned number is the field's text after the call, with empty text counting
                // as 0: question 4 in variant 0 returns 5 after "5" and 0 after "". The arguments
                // 7 and 99 have no part in the result.
                EXPECT_EQ(p.SelectTab(7, 99), std::stoi(want.empty() ? "0" : want));
                EXPECT_EQ(p.fieldText("m_TabNum"), want);
                EXPECT_EQ(p.fieldText("m_TabNumG"), r.group);
            }
        }
    }
}

// Holds the menus' tab tables and the questions' reports together: a tab renumbered on one side
// alone fails here.
TEST_F(PageHooks, EveryTabsQuestionReportsThatTabAndItsGroup) {
    for (const auto* menu : spreadMenus())
        for (const Tab& t : menu->tabs) {
            auto& p = play(questionScriptOf(t.page)->frames.question, t.variant);
            EXPECT_EQ(p.ExplainType, t.variant);
            EXPECT_EQ(p.SelectTab(0, 0), t.tab) << t.button;
            EXPECT_EQ(p.fieldInt("m_TabNumG"), t.group) << t.button;
        }
}

TEST_F(PageHooks, AMenuDimsItsSelectionAndTabsOnlyInMonitorView) {
    for (const auto* menu : spreadMenus()) {
        SCOPED_TRACE(std::string(menu->page));
        auto& m = page(menu->page);
        // Without equal counts, the loop over the buttons below could pass while leaving out a
        // tab.
        ASSERT_EQ(tabButtons(*menu).size(), menu->tabs.size());
        run([&] { m.gotoAndPlay(2); });
        // Just the text "1" dims; empty or unknown text counts as off. The list ends on "1" again
        // so that dimming is also tried after full alpha was restored.
        struct Case {
            const char* directView;
            double selI, tabs;
        } cases[] = {{"1", 0.9, 0.3}, {"0", 1, 1}, {"", 1, 1}, {"x", 1, 1}, {"1", 0.9, 0.3}};
        for (const Case& c : cases) {
            m.setFieldText("DirectViewV", c.directView);
            // A second call must change nothing: alpha is set, not multiplied, so a tab stays at
            // 0.3 and doesn't sink to 0.09.
            for (int twice = 0; twice < 2; ++twice) m.ChangeAlpha();
            EXPECT_EQ(m.placed("selI")->alpha(), c.selI) << "'" << c.directView << "'";
            for (std::string_view b : tabButtons(*menu))
                EXPECT_EQ(m.placed(b)->alpha(), c.tabs) << b << " '" << c.directView << "'";
        }
    }
    EXPECT_EQ(pageRow("page0_1_1_M")->menu, nullptr) << "a question has no tabs";
}

// A curve that blinks, drawn at the bottom: gone in each gap, made anew after it.
TEST_F(PageHooks, ABlinkingCurveIsMadeAnewAtTheBottomAfterEachGap) {
    const std::vector<Element> elements = {
        {{{161, 165}, {171, 175}, {191, 300}},
         {},
         {CurveDrawing{.index = 1, .curve = {69.05, 526.15, 159.5, 499.05, 188, 614.05, 255.35, 586.05},
                       .width = 10, .color = 0x00F0FF}}}};
    const QuestionScript script{questionFrames(1), elements, {}};
    auto& p = play(1);
    run([&] { p.stop(); });
    std::shared_ptr<stage::Shape> last;  // kept alive, so that a new drawing cannot take its address
    // Covers the frame before the window, both ends of the first range, a frame in each gap and
    // the first frame of each later range; 172 follows 171 to catch a needless remake.
    for (int f : {160, 161, 165, 166, 171, 172, 176, 191}) {
        SCOPED_TRACE("frame " + std::to_string(f));
        run([&] {
            p.gotoAndStop(f);
            runQuestionScript(p, script);
        });
        auto curve = p.drawings.CurveShape.live(p, 1);
        const bool shown = inWindow(elements[0].window, f);
        ASSERT_EQ(curve != nullptr, shown);
        if (!shown) {
            // Absent differs from Stale, the state in which the table still holds an entry for a
            // drawing that a reset took off the page.
            EXPECT_EQ(p.drawings.CurveShape.state(p, 1), drawing::EntryState::Absent) << "removed and forgotten";
            continue;
        }
        EXPECT_EQ(p.childIndex(*curve), 0);
        // On 161 nothing was drawn before, so the check holds against null; on 171 and 191 it
        // compares with the curve from before the gap.
        if (f == 161 || f == 171 || f == 191) EXPECT_NE(curve, last) << "made anew";
        else EXPECT_EQ(curve, last) << "redrawn in place";
        // The gap frames leave the loop body early and so don't clear this, which is why 171 is
        // still compared with the curve of 165.
        last = curve;
    }
}

}  // namespace
}  // namespace zv::content
