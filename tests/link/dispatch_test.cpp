#include <gtest/gtest.h>

#include "link_fixture.hpp"
#include "stage/display_info.hpp"

namespace zv::link {
namespace {

using testing::LinkFixture;
using testing::record;
using testing::statusValues;

class Dispatch : public LinkFixture {
protected:
    // A started desktop page whose first record (no command) has built its sentence
    // table, standing stopped on `frame` with its track position computed.
    void readyAt(int frame, std::map<std::string, std::string> settings = {}, std::map<int, std::string> first = {}) {
        rebuild(desktop(std::move(settings)));
        start(page());
        readRecord(page(), record(first));
        step();  // past frame 2: the first-record set-up builds the table
        run([&] { page().gotoAndStop(frame); });
        step();
    }
    // Applies a record with a movement command under a new stamp.
    void move(int code, std::map<int, std::string> more = {}) {
        more[11] = std::to_string(code);
        more[18] = std::to_string(++stamp);
        readRecord(page(), record(more));
    }
    std::size_t tabCallsOf(double direction, std::int32_t tab) {
        std::size_t n = 0;
        for (auto& c : page().tabCalls) n += c == std::pair(direction, tab);
        return n;
    }
    int stamp = 0;
};

TEST_F(Dispatch, MovementCodes) {
    struct Case {
        int code;
        int frame;      // where the page stands after
        bool playing;
        double state;   // PlayingState; it stands at 2 before
        std::pair<double, std::int32_t> tab{-1, -1};  // a tab operation called
    };
    const Case cases[] = {
        {1, 50, true, 1},          {2, 50, false, 2},         {3, 4, true, 1},  // back: the frame after the label
        {4, 100, true, 1},         {7, 5, false, 3},          {1003, 50, false, 2, {0, 3}},
        {1000, 50, false, 2, {0, 0}}, {1499, 50, false, 2, {0, 499}}, {2100, 100, true, 1},
        {2300, 300, false, 1},     {2000, 1, true, 1},        {99999, 300, false, 1},  // the nearest end, stopped
        {0, 50, false, 2},         {8, 50, false, 2},         {999, 50, false, 2},
        {1500, 50, false, 2},      {1999, 50, false, 2},      {100000, 50, false, 2},
        {-4, 50, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        readyAt(50);
        page().PlayingState = 2;
        const double tabN = page().TabN;
        const std::size_t tabs = c.tab.first >= 0 ? tabCallsOf(c.tab.first, c.tab.second) : 0;
        move(c.code);
        EXPECT_EQ(page().currentFrame(), c.frame);
        EXPECT_EQ(page().isPlaying(), c.playing);
        EXPECT_EQ(page().PlayingState, c.state);
        EXPECT_EQ(page().ReplyBackDuTime, stamp);  // echoed whatever the code
        EXPECT_EQ(page().OldDuTime, stamp);
        EXPECT_EQ(page().TabN, tabN);
        if (c.tab.first >= 0) {
            EXPECT_EQ(tabCallsOf(c.tab.first, c.tab.second), tabs + 1);
        }
    }
}

TEST_F(Dispatch, TheFastStepsSetPlayingThenStep) {
    for (int code : {5, 6}) {
        readyAt(50);
        page().PlayingState = 2;
        move(code);
        EXPECT_EQ(page().PlayingState, 1) << code;
        EXPECT_EQ(page().ReplyBackDuTime, stamp) << code;
    }
}

TEST_F(Dispatch, PlayIsRefusedWhileBothLoopFlagsAreSet) {
    readyAt(50, {{"LoopKaghazV", "1"}, {"TozihPayeeeV", "1"}}, {{14, "1"}});
    move(1, {{14, "1"}});
    EXPECT_FALSE(page().isPlaying());
    EXPECT_EQ(page().PlayingState, 1);
    EXPECT_EQ(page().ReplyBackDuTime, stamp);
    // Once a monitor-view record has written LoopKaghazV "0", play plays.
    move(2, {{15, "1"}});
    move(1, {{15, "1"}});
    EXPECT_TRUE(page().isPlaying());
}

TEST_F(Dispatch, ATargetOutsideTheTimelineGoesToItsNearestEndAndTheRestFollows) {
    struct Case {
        const char* name;
        int frames;
        int code;
        int frame;
    };
    const Case cases[] = {
        {"code 2000", 300, 2000, 1},
        {"past the last frame", 300, 12000, 300},
        {"code 7 on a short page", 3, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto spec = desktop({{"i_TotalFrames", std::to_string(c.frames)}});
        spec.question.frames = c.frames;
        if (c.frames < 220) spec.question.labels.clear();
        rebuild(spec);
        start(page());
        const int alphas = page().alphaCalls;
        readRecord(page(), record({{11, std::to_string(c.code)}, {18, "4"}, {12, "2"}, {13, "6"}, {19, "9"}, {15, "5"},
                                   {1, "77"}}));
        EXPECT_EQ(page().currentFrame(), c.frame);
        EXPECT_EQ(page().ReplyBackDuTime, 4);
        EXPECT_EQ(tabCallsOf(2, 6), 1u);  // the tab command
        EXPECT_EQ(page().ReplyBackJahatTime, 9);
        EXPECT_EQ(page().fieldText("DirectViewV"), "5");  // the view rules
        EXPECT_EQ(page().PlayingMode, 1);                 // placement ran
        EXPECT_EQ(page().alphaCalls, alphas + 1);          // and the hook
        EXPECT_EQ(stage().scheduler().failures(), 0u);
    }
}

TEST_F(Dispatch, AJumpToTheLastFrameStandsThereAndRunsOncePerStamp) {
    // The question ends at frame 300, the menu at frame 2, where it stands after its
    // start (the menu's last - 1 is frame 1, a start anew: Code2001StartsThePageAnew...).
    struct Case {
        const char* name;
        bool onMenu;
        int code;
        int frame;  // where the page stands once the jump has played out
    };
    const Case cases[] = {
        {"question, last - 1", false, 2299, 300},  // plays into the last frame; the loop stops it
        {"question, last", false, 2300, 300},
        {"question, past the end", false, 5000, 300},
        {"menu, last", true, 2002, 2},
        {"menu, past the end", true, 2500, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild(desktop());
        player::QuestionPlayer& p = c.onMenu ? static_cast<player::QuestionPlayer&>(linkedMenu()) : page();
        start(p);
        step();
        commandFile(record({{11, std::to_string(c.code)}, {18, "5"}}));
        for (int round = 0; round < 4; ++round) {  // reads, ticks and polls, as the host goes on
            run([&] { p.ReadTextFile(); });
            deliver();
            step(3);
        }
        EXPECT_EQ(p.currentFrame(), c.frame);
        EXPECT_FALSE(p.isPlaying());
        EXPECT_TRUE(p.startedSinceReset());  // never back to frame 1
        EXPECT_EQ(p.ReplyBackDuTime, 5);
        EXPECT_EQ(stage().scheduler().failures(), 0u);
    }
}

TEST_F(Dispatch, ARecordReadAgainRunsItsCommandsOnce) {
    readyAt(50);
    const std::string forward = record({{11, "4"}, {18, "1"}});
    for (int i = 0; i < 3; ++i) readRecord(page(), forward);
    for (int i = 0; i < 3; ++i) poll(page());  // each poll applies it again
    EXPECT_EQ(page().currentFrame(), 100);
    run([&] { page().stop(); });
    step();
    // A new stamp with the same code: once more.
    readRecord(page(), record({{11, "4"}, {18, "2"}}));
    EXPECT_EQ(page().currentFrame(), 160);
    // A new code under the same stamp: nothing.
    run([&] { page().gotoAndStop(50); });
    readRecord(page(), record({{11, "2100"}, {18, "2"}}));
    EXPECT_EQ(page().currentFrame(), 50);
    // A stamp back to 0 is a new stamp.
    readRecord(page(), record({{11, "2100"}, {18, "0"}}));
    EXPECT_EQ(page().currentFrame(), 100);
}

TEST_F(Dispatch, OnlyTheTabStampChanged) {
    readyAt(50);
    move(2);
    const auto before = page().tabCalls.size();
    readRecord(page(), record({{11, "2"}, {18, std::to_string(stamp)}, {12, "3"}, {13, "5"}, {19, "1"}}));
    readRecord(page(), record({{11, "2"}, {18, std::to_string(stamp)}, {12, "3"}, {13, "5"}, {19, "1"}}));
    ASSERT_EQ(page().tabCalls.size(), before + 1);
    EXPECT_EQ(page().tabCalls.back(), std::pair(3.0, 5));
    EXPECT_EQ(page().TabN, 3);  // the tab report's answer
    EXPECT_EQ(page().ReplyBackJahatTime, 1);
    EXPECT_EQ(page().ReplyBackDuTime, stamp);
}

TEST_F(Dispatch, AfterAStartTheLastCommandsRunOnceMoreWhileTheRecordStands) {
    rebuild(desktop());
    commandFile(record({{11, "1003"}, {18, "6"}, {12, "4"}, {13, "2"}, {19, "8"}}));
    start(page());
    deliver();
    EXPECT_EQ(tabCallsOf(0, 3), 1u);
    EXPECT_EQ(tabCallsOf(4, 2), 1u);
    for (int i = 0; i < 3; ++i) {
        poll(page());
        deliver();
    }
    EXPECT_EQ(tabCallsOf(0, 3), 1u);
    run([&] { page().gotoAndStop(1); });
    start(page());
    EXPECT_EQ(page().OldDuTime, 0);
    EXPECT_EQ(page().ReplyBackJahatTime, 0);
    deliver();
    EXPECT_EQ(tabCallsOf(0, 3), 2u);
    EXPECT_EQ(tabCallsOf(4, 2), 2u);
    EXPECT_EQ(page().ReplyBackDuTime, 6);
}

TEST_F(Dispatch, Code2001StartsThePageAnewSoItRunsAgainAtTheNextRead) {
    rebuild(desktop());
    commandFile(record({{11, "2001"}, {18, "3"}}));
    start(page());
    deliver();
    EXPECT_EQ(page().currentFrame(), 1);
    EXPECT_FALSE(page().startedSinceReset());
    step();  // frame 2: a new start, whose read runs the command again
    EXPECT_TRUE(page().startedSinceReset());
    EXPECT_EQ(page().ReplyBackDuTime, 0);
    deliver();
    EXPECT_EQ(page().currentFrame(), 1);
}

TEST_F(Dispatch, ViewRules) {
    struct Case {
        const char* name;
        int view;
        const char* type;
        double left;
        const char* tozih;
        const char* loopV;         // LoopKaghazV after
        std::uint32_t background;  // the display's, 0x123456 before
        bool beams[4];             // records give B1..B4 = 1, 2, 0, 1
        bool backgroundS;          // hidden by the desktop start before
        const char* held;          // StopSoundV after
    };
    const Case cases[] = {
        {"device view", 0, "L", 1, "0", "7", 0x000000, {true, false, false, true}, false, "0"},
        {"device view, left copy of R", 0, "R", 1, "0", "7", 0x000000, {true, false, false, true}, false, "1"},
        {"device view, right copy of L", 0, "L", 0, "0", "7", 0x000000, {true, false, false, true}, false, "1"},
        {"device view, right copy of R", 0, "R", 0, "0", "7", 0x000000, {true, false, false, true}, false, "0"},
        {"device view, lower-case r", 0, "r", 1, "0", "7", 0x000000, {true, false, false, true}, false, "0"},
        {"monitor view", 1, "L", 1, "0", "0", 0xFFFFFF, {}, true, "0"},
        {"monitor view, explanation below", 1, "L", 1, "1", "0", 0x000000, {}, false, "0"},
        {"monitor view, explanation 2", 1, "L", 1, "2", "0", 0xFFFFFF, {}, true, "0"},
        {"monitor view, right copy", 1, "R", 0, "0", "0", 0xFFFFFF, {}, true, "1"},
        {"another view", 2, "R", 1, "0", "3", 0x123456, {}, false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild(desktop({{"m_Type", c.type}, {"TozihPayeeeV", c.tozih}, {"LoopKaghazV", "3"}}));
        start(page());
        page().Left = c.left;
        stage().display().backgroundColor = 0x123456;
        const double x = page().x();
        readRecord(page(), record({{7, "1"}, {8, "2"}, {9, "0"}, {10, "1"}, {14, "7"}, {15, std::to_string(c.view)},
                                   {1, "333"}}));
        EXPECT_EQ(page().fieldText("DirectViewV"), std::to_string(c.view));
        EXPECT_EQ(page().fieldText("LoopKaghazV"), c.loopV);
        EXPECT_EQ(stage().display().backgroundColor, c.background);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(page().placed("Beam" + std::to_string(i + 1))->visible(), c.beams[i]) << i;
        EXPECT_EQ(page().placed("backgroundS")->visible(), c.backgroundS);
        EXPECT_EQ(page().fieldText("StopSoundV"), c.held);
        if (c.view == 2) {
            EXPECT_EQ(page().x(), x);  // placement changes nothing
        } else if (c.view == 0 && c.left == 1 && c.type == std::string("L")) {
            EXPECT_EQ(page().x(), 333);
        }
    }
}

TEST_F(Dispatch, NothingReleasesAHeldPage) {
    rebuild(desktop({{"m_Type", "R"}}));
    start(page());
    readRecord(page(), record({{15, "0"}}));
    EXPECT_EQ(page().fieldText("StopSoundV"), "1");
    readRecord(page(), record({{15, "1"}}));
    EXPECT_EQ(page().fieldText("StopSoundV"), "1");
}

class Poll : public LinkFixture {};

TEST_F(Poll, APageThatIsNotStartedIgnoresIt) {
    build(desktop());
    poll(page());  // never started: not even its fields are placed yet
    EXPECT_TRUE(files->reads().empty());
    EXPECT_FALSE(page().wasPlaced("m_Left"));
    page().Left = 0;
    start(page());
    run([&] { page().gotoAndStop(1); });  // reset since
    const auto reads = files->reads().size();
    poll(page());
    EXPECT_EQ(files->reads().size(), reads);
    EXPECT_EQ(page().fieldText("m_Left"), "1");
    EXPECT_TRUE(clipboard.calls().empty());
}

TEST_F(Poll, APageInMobileModeIgnoresIt) {
    for (const char* mobile : {"1", "2"}) {
        rebuild(desktop({{"MobileV", mobile}}));
        start(page());
        page().Left = 0;
        const auto reads = files->reads().size();
        poll(page());
        EXPECT_EQ(files->reads().size(), reads) << mobile;
        EXPECT_EQ(page().fieldText("m_Left"), "1") << mobile;
        EXPECT_TRUE(clipboard.calls().empty()) << mobile;
    }
}

TEST_F(Poll, ReadsWritesTheSideAndAppliesTheRecordHeldAgain) {
    build(desktop());
    start(page());
    poll(page());  // before the first read: nothing applied
    EXPECT_EQ(page().fieldText("DirectViewV"), "1");
    readRecord(page(), record({{15, "1"}}));
    page().setFieldText("DirectViewV", "9");
    page().Left = 0;
    const auto reads = files->reads().size();
    poll(page());
    EXPECT_EQ(files->reads().size(), reads + 1);
    EXPECT_EQ(page().fieldText("m_Left"), "0");
    EXPECT_EQ(page().fieldText("DirectViewV"), "1");  // applied again
    // The application held the right copy first, so this poll wrote no line.
    EXPECT_EQ(page().fieldText("StopSoundV"), "1");
    EXPECT_EQ(clipboard.calls().size(), 2u);  // the first poll's only
}

TEST_F(Poll, ANewStampShowsFromThePollAfterItsReadCompleted) {
    build(desktop());
    start(page());
    readRecord(page(), record({{11, "2"}, {18, "1"}}));
    commandFile(record({{11, "1"}, {18, "2"}}));
    poll(page());  // starts the read of the new record
    EXPECT_EQ(statusValues(clipboardText()).at(62), 1);
    deliver();
    poll(page());
    EXPECT_EQ(statusValues(clipboardText()).at(62), 2);
    EXPECT_EQ(statusValues(clipboardText()).at(66), 1);  // PlayingState
}

TEST_F(Poll, AFailureEndsThePollAndReachesTheHost) {
    build(desktop());
    start(page());
    player::PageEnvironment noClipboard;
    noClipboard.clock = services::heldBy(servicesLife, clock);
    EXPECT_THROW(ExternalCallFunction(page(), noClipboard), stage::StageError);
    EXPECT_EQ(page().fieldText("m_Left"), "1");  // the steps before it ran
}

// The page holds its services weakly: once their owner has gone it reads no command
// file, and its status line fails as without a clipboard.
TEST_F(Poll, APageWhoseServicesHaveGoneNeitherReadsNorCopies) {
    build(desktop());
    start(page());
    const auto reads = files->reads().size();
    const auto copies = clipboard.calls().size();
    servicesLife.reset();
    run([&] { page().ReadTextFile(); });
    EXPECT_EQ(files->reads().size(), reads);
    EXPECT_THROW(CopyToClipboard(page(), linkServices()), stage::StageError);
    EXPECT_EQ(clipboard.calls().size(), copies);
}

}  // namespace
}  // namespace zv::link
