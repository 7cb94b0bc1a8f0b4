#include <gtest/gtest.h>

#include "player_fixture.hpp"

namespace zv::player {
namespace {

using testing::BookSpec;
using testing::PlayerFixture;

// Sentences 3-9 and 10-19 (variant 0), so the track ends at 18 on frame 19; 30 frames.
std::vector<stage::FrameLabel> shortLabels() { return {{"a2", 3}, {"b2", 10}, {"z", 20}}; }

class PhoneLoop : public PlayerFixture {
protected:
    void SetUp() override {
        BookSpec book;
        book.question.frames = 30;
        book.question.labels = shortLabels();
        build(book);
        // The menu stands on frame 2, then a tab sends it to frame 1 and plays the question.
        start(menu());
        run([&] {
            menu().gotoAndStop(1);
            question().play();
        });
        step();  // the question enters frame 2 and starts
        ASSERT_EQ(question().currentFrame(), 2);
    }
};

TEST_F(PhoneLoop, AQuestionPlaysToTheEndOfItsTrackAndHandsBackToItsMenu) {
    auto& q = question();
    step();
    EXPECT_EQ(q.currentFrame(), 3);
    EXPECT_EQ(rootField("ButtonV"), "0");
    EXPECT_EQ(q.CurrentFrame, 2);
    step(15);
    EXPECT_EQ(q.currentFrame(), 18);
    EXPECT_EQ(q.stops, 0);
    step();  // frame 19: the last frame of the last sentence
    EXPECT_EQ(q.CurrentFrame, 18);
    EXPECT_EQ(q.stops, 1);
    EXPECT_EQ(rootField("ButtonV"), "1");
    EXPECT_EQ(q.currentFrame(), 1);
    EXPECT_FALSE(q.isPlaying());
    EXPECT_EQ(q.numChildren(), 0);
    step();  // the menu starts again and stands
    EXPECT_EQ(menu().currentFrame(), 2);
    EXPECT_FALSE(menu().isPlaying());
    // The ended question idles until its next start.
    int runs = q.scriptRuns;
    step(5);
    EXPECT_EQ(q.scriptRuns, runs);
    EXPECT_EQ(q.stops, 1);
    EXPECT_EQ(rootField("ButtonV"), "1");
}

TEST_F(PhoneLoop, TheStopButtonHalfWayEndsItTheSameWay) {
    auto& q = question();
    step(6);
    click(q, "b_Stop");
    EXPECT_EQ(q.stops, 1);
    EXPECT_EQ(rootField("ButtonV"), "1");
    step(2);
    EXPECT_EQ(menu().currentFrame(), 2);
    EXPECT_EQ(q.currentFrame(), 1);
    // It plays again from a tab: a new start clears the ended flag.
    run([&] { q.play(); });
    step(2);
    EXPECT_EQ(q.M_TrigerStop, 0);
    EXPECT_EQ(rootField("ButtonV"), "0");
}

TEST_F(PhoneLoop, TheMenuNeverHidesTheBarsButtons) {
    run([&] { root->field("ButtonV")->setText("1"); });
    start(menu());
    step(3);
    // The question writes "0"; the menu, whose loop also runs, writes nothing back.
    EXPECT_EQ(rootField("ButtonV"), "0");
    run([&] {
        question().StopFunction();
        root->field("ButtonV")->setText("1");
    });
    step(3);
    EXPECT_EQ(rootField("ButtonV"), "1");
}

TEST_F(PhoneLoop, AQuestionWithoutSentencesIsNeverEnded) {
    BookSpec book;
    book.question.frames = 12;
    book.question.labels = {{"z", 5}};
    build(book);
    auto& q = question();
    start(q);
    step(12);  // past its last frame to frame 1, then its second frame again
    EXPECT_EQ(q.stops, 0);
    EXPECT_EQ(q.currentFrame(), 2);
    EXPECT_EQ(q.alphaCalls, 4);  // two starts
    EXPECT_EQ(q.CurrentFrame, -1);
}

class DesktopLoop : public PlayerFixture {
protected:
    void make(std::map<std::string, std::string> settings = {}) {
        BookSpec book;
        book.rootMobile = "0";
        book.question.frames = 30;
        book.question.labels = shortLabels();
        book.question.settings = {{"i_TotalFrames", "24"}, {"DirectViewV", "0"}};
        for (auto& [k, v] : settings) book.question.settings[k] = v;
        build(book);
        start(question());
    }
};

TEST_F(DesktopLoop, WithoutARecordItPlaysBareAndStopsOnItsLastFrame) {
    make();
    auto& q = question();
    step(40);
    EXPECT_EQ(q.TextLoaded, 0);
    EXPECT_FALSE(q.BoxContainer);
    EXPECT_EQ(q.CurrentFrame, -1);
    EXPECT_EQ(q.currentFrame(), 30);
    EXPECT_FALSE(q.isPlaying());
    EXPECT_EQ(q.scriptRuns, 22);  // frames 3 to 24
    EXPECT_EQ(q.paperLoops, 22);
}

TEST_F(DesktopLoop, TheFirstRecordBuildsTheBarOncePastFrameTwo) {
    make();
    auto& q = question();
    run([&] { q.stop(); });
    q.TextLoaded = 1;  // as a completed read of the command file leaves it
    step(3);
    EXPECT_EQ(q.TextLoaded, 1);
    EXPECT_FALSE(q.BoxContainer);
    int alphas = q.alphaCalls;
    run([&] { q.play(); });
    step();  // frame 3
    EXPECT_EQ(q.TextLoaded, 2);
    EXPECT_EQ(q.alphaCalls, alphas + 1);
    ASSERT_TRUE(q.BoxContainer);
    EXPECT_EQ(q.NumberOfLabels, 2u);
    EXPECT_EQ(q.CurrentFrame, 2);
    step(3);
    EXPECT_EQ(q.alphaCalls, alphas + 1);
}

TEST_F(DesktopLoop, ItStopsAtTheEndOfItsTrack) {
    make();
    auto& q = question();
    q.TextLoaded = 1;
    step(30);
    EXPECT_EQ(q.currentFrame(), 19);
    EXPECT_FALSE(q.isPlaying());
    EXPECT_EQ(q.PlayingState, 1);
}

TEST_F(DesktopLoop, AHeldPageStopsInTheQuestionFramesOnly) {
    make({{"StopSoundV", "1"}});
    auto& q = question();
    step(3);
    EXPECT_EQ(q.currentFrame(), 3);  // moved once, then stopped at each tick
    run([&] { q.gotoAndPlay(26); });
    step(10);
    EXPECT_EQ(q.currentFrame(), 30);
}

TEST_F(DesktopLoop, TheClosingFramesShowAtNaturalSizeAtTheOrigin) {
    make();
    auto& q = question();
    q.TextLoaded = 1;
    step(2);
    ASSERT_TRUE(q.BoxContainer);
    double applied = q.Ws;
    ASSERT_NE(q.scaleX(), 1);
    ASSERT_EQ(q.overlayCloses, 0);
    run([&] { q.gotoAndPlay(25); });
    step();
    EXPECT_FALSE(q.BoxContainer);
    EXPECT_EQ(q.overlayCloses, 1) << "the page class sets its overlays aside (drawing_page_test.cpp)";
    EXPECT_EQ(q.scaleX(), 1);
    EXPECT_EQ(q.x(), 0);
    EXPECT_EQ(q.Ws, applied);
    // Back in the question frames nothing is rebuilt in this start.
    run([&] { q.gotoAndPlay(5); });
    step();
    EXPECT_FALSE(q.BoxContainer);
}

TEST_F(DesktopLoop, WithNoQuestionFramesEveryFrameIsAClosingFrame) {
    make({{"i_TotalFrames", ""}});
    auto& q = question();
    q.TextLoaded = 1;
    step(3);
    EXPECT_EQ(q.scriptRuns, 0);
    EXPECT_EQ(q.TextLoaded, 1);
    EXPECT_EQ(q.scaleX(), 1);
}

TEST_F(DesktopLoop, AResetPageKeepsRunningItsLoop) {
    make();
    auto& q = question();
    run([&] { root->StopAll(); });
    int runs = q.scriptRuns;
    step(2);
    EXPECT_EQ(q.scriptRuns, runs + 2);  // its script for frame 1
    EXPECT_EQ(q.currentFrame(), 1);
}

}  // namespace
}  // namespace zv::player
