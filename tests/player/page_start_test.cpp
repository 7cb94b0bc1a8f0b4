#include <gtest/gtest.h>

#include "player_fixture.hpp"

namespace zv::player {
namespace {

using testing::BookSpec;
using testing::PlayerFixture;

class PageStart : public PlayerFixture {
protected:
    BookSpec desktop(std::map<std::string, std::string> settings = {}) {
        BookSpec book;
        book.rootMobile = "0";
        book.question.labels = testing::stepLabels();
        book.question.monitor = {250.5, 4250.25, 100.75, 2900};
        book.question.settings = std::move(settings);
        return book;
    }
    BookSpec phone() {
        BookSpec book;
        book.question.labels = testing::stepLabels();
        return book;
    }
    // Back to frame 1 as a reset leaves it, then a new start.
    void restart(QuestionPlayer& page) {
        run([&] { page.gotoAndStop(1); });
        start(page);
    }
    // The logo hook's runs: the page class draws the logo (drawing_page_test.cpp).
    int logos(const testing::CountsOverlays<QuestionPlayer>& page) { return page.logoLoads; }
};

TEST_F(PageStart, TheRootSwitchesEveryPageToMobileMode) {
    const std::tuple<const char*, const char*, double> cases[] = {
        {"1", "0", 1},  // the root's switch wins over the page's own text
        {"0", "1", 1},  // else the page's own MobileV decides
        {"0", "0", 0},
        {"x", "0", 0},
    };
    for (auto [rootMobile, pageMobile, mode] : cases) {
        SCOPED_TRACE(::testing::Message() << rootMobile << "/" << pageMobile);
        BookSpec book = phone();
        book.rootMobile = rootMobile;
        book.question.settings = {{"MobileV", pageMobile}};
        build(book);
        start(question());
        EXPECT_EQ(question().MMobile, mode);
        EXPECT_EQ(question().fieldText("MobileV"), mode == 1 ? "1" : pageMobile);
    }
}

TEST_F(PageStart, EveryStartGivesTheFieldsTheirStartValuesButKeepsTheBarLayer) {
    build(desktop({{"i_TotalFrames", "2.9"}}));
    stage().display().fullScreenSize = {1366, 768};
    auto& q = question();
    start(q);
    run([&] { q.CreateQuestionAndAnswerAndSeperatorBoxes(); });
    auto layer = q.BoxContainer;
    q.Left = 0;
    q.PlayingState = 2;
    q.CurrentFrame = 50;
    q.BeInFirstFrame = 4;
    q.OldDuTime = 9;
    q.TextLoaded = 2;
    q.Blue = 1;
    q.LogoAndSitePrePath = "C:\\x\\";
    restart(q);
    EXPECT_EQ(q.Left, 1);
    EXPECT_EQ(q.PlayingState, 1);
    EXPECT_EQ(q.CurrentFrame, -1);
    EXPECT_EQ(q.CurrentLabelNumber, 1);
    EXPECT_EQ(q.TotalFrames, 1);
    EXPECT_EQ(q.NumberOfLabels, 0u);
    EXPECT_TRUE(q.BeginFrame.empty());
    EXPECT_EQ(q.BeInFirstFrame, 60);
    EXPECT_EQ(q.OldDuTime, 0);
    EXPECT_EQ(q.TextLoaded, 0);
    EXPECT_EQ(q.Blue, 0x00CCFF);
    EXPECT_EQ(q.LogoAndSitePrePath, "");
    EXPECT_EQ(q.BoxContainer, layer);
    EXPECT_EQ(q.I_TotalFrames, 2);
    EXPECT_EQ(q.fieldText("m_width"), "1366");
    EXPECT_EQ(q.fieldText("m_hight"), "768");
}

TEST_F(PageStart, ThePageTypeComesFromTheFirstLetter) {
    const std::pair<const char*, double> cases[] = {{"L", 1}, {"Right", 2}, {"B", 3}, {"P", 4}, {"E", 5},
                                                    {"l", 0}, {"", 0},      {"X", 0}};
    for (auto [letter, type] : cases) EXPECT_EQ(pageTypeOf(letter), type) << letter;
    build(desktop({{"m_Type", "E"}}));
    start(question());
    EXPECT_EQ(question().Type, 5);
}

TEST_F(PageStart, ManyStartsRegisterEachRoutineOnce) {
    build(phone());
    auto& q = question();
    std::size_t before = stage().scheduler().frameRoutineCount();
    for (int i = 0; i < 3; ++i) restart(q);
    EXPECT_EQ(stage().scheduler().frameRoutineCount(), before + 1);
    EXPECT_EQ(q.placedAs<stage::Button>("b_Pause")->clickHandlers().size(), 1u);
    int runs = q.scriptRuns;
    step();
    EXPECT_EQ(q.scriptRuns, runs + 1);
}

TEST_F(PageStart, TheDesktopTakesItsRegionFromTheMonitorMarkersAndReportsItsTab) {
    build(desktop());
    auto& q = question();
    start(q);
    EXPECT_EQ(q.MMobile, 0);
    EXPECT_EQ(q.leftSide, 250.5);
    EXPECT_EQ(q.rightSide, 4250.25);
    EXPECT_EQ(q.upSide, 100.75);
    EXPECT_EQ(q.downSide, 2900);
    ASSERT_EQ(q.tabCalls.size(), 1u);
    EXPECT_EQ(q.tabCalls[0].second, 0);
    EXPECT_EQ(q.TabN, 7);

    build(desktop({{"m_Type", "B"}}));
    start(question());
    ASSERT_EQ(question().tabCalls.size(), 1u);
    EXPECT_EQ(question().tabCalls[0], std::make_pair(0.0, 1));

    build(phone());
    start(question());
    EXPECT_TRUE(question().tabCalls.empty());
    EXPECT_EQ(question().TabN, 0);
}

TEST_F(PageStart, APhoneStartShowsTwoLogosAndOneBar) {
    BookSpec book = phone();
    book.rootExplainType = "2";
    build(book);
    auto& q = question();
    start(q);
    EXPECT_EQ(q.ExplainType, 2);
    EXPECT_EQ(q.alphaCalls, 2);
    EXPECT_EQ(q.placed("WebsitePlaceMobile")->alpha(), 1);
    ASSERT_EQ(logos(q), 2);
    EXPECT_EQ(q.childIndex(*q.BoxContainer), q.numChildren() - 1);
    for (const char* n : {"LogoPlaceMonitor", "WebSitePlaceDevice", "Beam3", "ArabicText"})
        EXPECT_FALSE(q.placed(n)->visible()) << n;
    EXPECT_TRUE(q.placed("backgroundS")->visible());
    EXPECT_TRUE(q.placed("b_Play")->visible());
}

TEST_F(PageStart, ADesktopStartHidesTheBackgroundAndTheButtons) {
    BookSpec book = desktop();
    book.rootExplainType = "x";
    build(book);
    auto& q = question();
    start(q);
    EXPECT_EQ(q.ExplainType, 0);
    EXPECT_EQ(q.alphaCalls, 3);
    EXPECT_EQ(logos(q), 0);
    EXPECT_FALSE(q.BoxContainer);
    for (const char* n : {"backgroundS", "b_PreviousSentense", "b_NextSentense", "b_Play", "b_Pause", "b_Stop"})
        EXPECT_FALSE(q.placed(n)->visible()) << n;
    EXPECT_EQ(q.placed("WebsitePlaceMobile")->alpha(), 0);
}

TEST_F(PageStart, AModeThatIsNeitherRunsNoBranch) {
    BookSpec book = desktop({{"MobileV", "2"}});
    build(book);
    auto& q = question();
    start(q);
    EXPECT_EQ(q.MMobile, 0);
    EXPECT_EQ(q.leftSide, 0);
    EXPECT_EQ(q.rightSide, 0);
    EXPECT_TRUE(q.tabCalls.empty());
    EXPECT_TRUE(q.placed("backgroundS")->visible());
    EXPECT_EQ(logos(q), 0);
    EXPECT_FALSE(q.BoxContainer);
}

TEST_F(PageStart, AMenuStandsOnItsSecondFrameAndDimsItsTabsInMonitorView) {
    build(phone());
    auto& m = menu();
    start(m);
    EXPECT_EQ(m.currentFrame(), 2);
    EXPECT_FALSE(m.isPlaying());
    const std::pair<const char*, double> cases[] = {{"1", 0.3}, {"1.7", 0.3}, {"0", 1}, {"", 1}, {"x", 1}};
    for (auto [view, tabAlpha] : cases) {
        m.setFieldText("DirectViewV", view);
        run([&] {
            m.ChangeAlpha();
            m.ChangeAlpha();
        });
        EXPECT_EQ(m.placed("selI")->alpha(), tabAlpha == 1 ? 1 : 0.9) << view;
        EXPECT_EQ(m.placed("page0_1_1_B")->alpha(), tabAlpha) << view;
        EXPECT_EQ(m.placed("page0_1_2_B")->alpha(), tabAlpha) << view;
    }
}

TEST_F(PageStart, AMenuLeftForAQuestionGathersLogos) {
    build(phone());
    auto& m = menu();
    for (int starts = 1; starts <= 3; ++starts) {
        run([&] { m.gotoAndStop(1); });  // a tab was clicked
        run([&] { m.play(); });
        step();
        EXPECT_EQ(m.currentFrame(), 2);
        EXPECT_EQ(logos(m), 2 * starts);
    }
}

// ---- transport buttons ----

TEST_F(PageStart, PauseAndPlayActOnTheTimelineOnly) {
    build(phone());
    auto& q = question();
    start(q);
    step(3);
    click(q, "b_Pause");
    int frame = q.currentFrame();
    step(2);
    EXPECT_EQ(q.currentFrame(), frame);
    q.setFieldText("LoopKaghazV", "1");
    q.setFieldText("TozihPayeeeV", "1");
    q.PlayingState = 2;
    click(q, "b_Play");
    EXPECT_TRUE(q.isPlaying());
    EXPECT_EQ(q.currentFrame(), frame);
    step();
    EXPECT_EQ(q.currentFrame(), frame + 1);
    // The steps keep their own refusal.
    click(q, "b_NextSentense");
    EXPECT_EQ(q.currentFrame(), frame + 1);
    EXPECT_EQ(q.PlayingState, 2);
}

TEST_F(PageStart, TheSentenceButtonsStep) {
    build(phone());
    auto& q = question();
    start(q);
    run([&] {
        q.gotoAndStop(50);
        q.UpdateSlider();
    });
    click(q, "b_NextSentense");
    EXPECT_EQ(q.currentFrame(), 100);
    run([&] { q.UpdateSlider(); });
    click(q, "b_PreviousSentense");
    EXPECT_EQ(q.currentFrame(), 41);
}

TEST_F(PageStart, StopEndsAPhoneQuestionOnly) {
    build(phone());
    auto& q = question();
    start(q);
    click(q, "b_Stop");
    EXPECT_EQ(q.stops, 1);
    EXPECT_EQ(q.M_TrigerStop, 1);
    EXPECT_EQ(q.numChildren(), 0);
    EXPECT_EQ(q.currentFrame(), 1);
    EXPECT_FALSE(q.isPlaying());
    EXPECT_EQ(rootField("ButtonV"), "1");
    EXPECT_TRUE(menu().isPlaying());

    build(desktop());
    start(question());
    click(question(), "b_Stop");
    EXPECT_EQ(question().stops, 0);
    EXPECT_EQ(question().currentFrame(), 2);
}

}  // namespace
}  // namespace zv::player
