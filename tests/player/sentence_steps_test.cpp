/*
 * Checks where the sentence steps, called directly or sent as arrow keys, leave a page's playhead.
 * Each case builds a page, puts the playhead on a frame with standAt, steps, and compares the
 * frame reached. The step works from CurrentFrame, the position on the track, and not from the
 * playhead, so a missing or stale position decides where it lands. Forward goes to the first frame
 * of the next sentence, back to the frame after the previous sentence's label, and back within the
 * first sentence to five frames after its own label.
 */
#include <gtest/gtest.h>

#include "player_fixture.hpp"
#include "stage/key_codes.hpp"

namespace zv::player {
namespace {

namespace keys = stage::keys;
using testing::PlayerFixture;

// A desktop page whose sentences are 3-39, 40-99, 100-159 and 160-219 (variant 0:
// "pasokh_0" is a sentence label), track positions 2-38, 39-98, 99-158, 159-218.
class SentenceSteps : public PlayerFixture {
protected:
    void SetUp() override { make(testing::stepLabels(), 300); }

    void make(std::vector<stage::FrameLabel> labels, int frames, std::string explainType = "0") {
        buildSteppingQuestion(std::move(labels), frames, std::move(explainType));
    }
    void next() { run([&] { question().NextSentence(); }); }
    void previous() { run([&] { question().PreviousSentence(); }); }
};

struct StepCase {
    const char* what;
    int frame;
    bool forward;
    std::map<std::string, std::string> settings;
    // In the table the pair 1 and 1 is the hold: the step moves but does not play, and
    // PlayingState becomes 3. The pairs 1, 0 and 2, 1 leave the page where it is.
    double onlineClass, directView;
    int landsOn;  // 0: the step does nothing
    bool plays;
};

TEST_F(SentenceSteps, WorkedSteps) {
    const StepCase cases[] = {
        {"next from sentence 1", 50, true, {}, 0, 0, 100, true},
        // One sentence back is the frame after the previous label: frame 4, not 41.
        {"previous from sentence 1", 50, false, {}, 0, 0, 4, true},
        {"next from the first sentence", 10, true, {}, 0, 0, 40, true},
        {"previous in the first sentence", 10, false, {}, 0, 0, 8, true},
        {"online-class hold", 10, false, {}, 1, 1, 8, false},
        {"online class outside monitor view", 10, false, {}, 1, 0, 0, false},
        {"another online-class value", 10, false, {}, 2, 1, 0, false},
        {"next in the last sentence", 200, true, {}, 0, 0, 0, false},
        {"previous from the last sentence", 200, false, {}, 0, 0, 101, true},
        {"next on a held page", 50, true, {{"StopSoundV", "1"}}, 0, 0, 100, false},
        {"previous on a held page", 50, false, {{"StopSoundV", "1"}}, 0, 0, 4, false},
        {"next refused", 50, true, {{"LoopKaghazV", "1"}, {"TozihPayeeeV", "1"}}, 0, 0, 0, false},
        {"previous refused", 50, false, {{"LoopKaghazV", "1"}, {"TozihPayeeeV", "1"}}, 0, 0, 0, false},
        {"one flag alone does not refuse", 50, true, {{"LoopKaghazV", "1"}}, 0, 0, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& q = question();
        // One page serves the whole table, so the three fields a case may change go back to their
        // defaults first. Without this, "StopSoundV" from one row would still hold the page in the
        // next.
        for (auto& [k, v] : testing::defaultSettings())
            if (k == "StopSoundV" || k == "LoopKaghazV" || k == "TozihPayeeeV") q.setFieldText(k, v);
        for (auto& [k, v] : c.settings) q.setFieldText(k, v);
        q.RunOnLineClass = c.onlineClass;
        q.DirectView = c.directView;
        q.PlayingState = 1;
        standAt(c.frame);
        c.forward ? next() : previous();
        EXPECT_EQ(q.currentFrame(), c.landsOn ? c.landsOn : c.frame);
        EXPECT_EQ(q.isPlaying(), c.plays);
        EXPECT_EQ(q.PlayingState, c.onlineClass == 1 && c.directView == 1 ? 3 : 1);
    }
}

TEST_F(SentenceSteps, AnUncomputedPositionCountsAsTheFirstSentence) {
    run([&] { question().gotoAndStop(200); });
    ASSERT_EQ(question().CurrentFrame, -1);
    // Position -1 is taken as the sentence 3-39 although the playhead stands at 200, so next gives
    // 40 and previous gives 3 + 5 = 8.
    next();
    EXPECT_EQ(question().currentFrame(), 40);
    run([&] { question().gotoAndStop(200); });
    previous();
    EXPECT_EQ(question().currentFrame(), 8);
}

TEST_F(SentenceSteps, TwoStepsInOneTurnSeeTheSamePosition) {
    standAt(50);
    next();
    // The first step has moved the playhead to 100, but CurrentFrame still says 49, so this one
    // aims at 100 again and not at 160.
    next();
    EXPECT_EQ(question().currentFrame(), 100);
}

TEST_F(SentenceSteps, FramesOutsideTheVariantKeepThePosition) {
    make(testing::stepLabels(), 300, "1");
    // Variant 1 keeps 40-99 and 160-219, so the total is 1 + 60 + 60 = 121. Frame 99 is then
    // position 2 + 59 = 61, the end of the first sentence.
    ASSERT_EQ(question().TotalFrames, 121);
    standAt(99);
    ASSERT_EQ(question().CurrentFrame, 61);
    standAt(130);  // after "pasokh_0", no sentence of variant 1
    EXPECT_EQ(question().CurrentFrame, 61);
    next();
    EXPECT_EQ(question().currentFrame(), 160);
    standAt(130);
    // Position 61 lies in the first sentence of this variant, so back means its label plus five:
    // 40 + 5 = 45.
    previous();
    EXPECT_EQ(question().currentFrame(), 45);
}

TEST_F(SentenceSteps, SmallTables) {
    make({{"a0", 10}, {"z", 50}}, 100);
    standAt(20);
    // "z" only closes the sentence 10-49, so there is nothing to step forward to.
    next();
    EXPECT_EQ(question().currentFrame(), 20);
    previous();
    EXPECT_EQ(question().currentFrame(), 15);

    // A lone closing label opens no sentence, and with an empty table neither step moves the
    // playhead.
    make({{"z", 10}}, 100);
    standAt(20);
    next();
    previous();
    EXPECT_EQ(question().currentFrame(), 20);
}

TEST_F(SentenceSteps, TheFirstSentenceStepStopsAtTheLastFrame) {
    make({{"a0", 10}, {"z", 12}}, 12);
    standAt(11);
    // 10 + 5 = 15 lies beyond a timeline of 12 frames, so the target is cut to 12.
    previous();
    EXPECT_EQ(question().currentFrame(), 12);
}

TEST_F(SentenceSteps, ArrowKeysStepSentencesOnTheDesktop) {
    const std::tuple<int, int> cases[] = {
        {keys::Right, 100}, {keys::Left, 4}, {keys::Up, 50}, {keys::Down, 50}, {keys::Enter, 50}};
    for (auto [code, landsOn] : cases) {
        SCOPED_TRACE(code);
        standAt(50);
        key(code);
        EXPECT_EQ(question().currentFrame(), landsOn);
    }
}

TEST_F(SentenceSteps, ArrowKeysMoveTheTabWhenTheFormAsks) {
    auto& q = question();
    // The desktop start asked for tab 0 with no direction and kept the answer.
    ASSERT_EQ(q.tabCalls.size(), 1u);
    EXPECT_EQ(q.tabCalls[0], std::make_pair(0.0, 0));
    EXPECT_EQ(q.TabN, 7);
    q.setFieldText("DetectFormV", "1");
    standAt(50);
    int expected = 1;
    for (int code : {keys::Left, keys::Right, keys::Up, keys::Down}) {
        // A new answer for each key, 11 to 14, shows that TabN takes what the tab call returns and
        // that the next call passes that value on. The direction asked for runs from 1 to 4 in the
        // order of the list.
        q.tabAnswer = 10 + expected;
        double before = q.TabN;
        key(code);
        ASSERT_EQ(q.tabCalls.size(), 1u + expected);
        EXPECT_EQ(q.tabCalls.back(), std::make_pair(double(expected), std::int32_t(before)));
        EXPECT_EQ(q.TabN, 10 + expected);
        ++expected;
    }
    EXPECT_EQ(q.currentFrame(), 50);
}

TEST_F(SentenceSteps, KeysDoNothingOnAPhoneOrWithAnotherForm) {
    auto& q = question();
    for (auto [field, value] : {std::pair{"DetectFormV", "2"}, std::pair{"MobileV", "1"}}) {
        SCOPED_TRACE(field);
        // Both fields start from "0", so that in each pass one field alone blocks the key.
        q.setFieldText("DetectFormV", "0");
        q.setFieldText("MobileV", "0");
        q.setFieldText(field, value);
        std::size_t calls = q.tabCalls.size();
        standAt(50);
        key(keys::Right);
        EXPECT_EQ(q.currentFrame(), 50);
        EXPECT_EQ(q.tabCalls.size(), calls);
    }
}

TEST_F(SentenceSteps, AResetPageIgnoresKeysUntilItStartsAgain) {
    standAt(50);
    run([&] { root->StopAll(); });
    key(keys::Right);
    EXPECT_EQ(question().currentFrame(), 1);
    EXPECT_FALSE(question().isPlaying());

    start(question());
    // The steps need the sentence table, so it is built before the next key is sent.
    run([&] { question().CreateQuestionAndAnswerAndSeperatorBoxes(); });
    standAt(50);
    key(keys::Right);
    EXPECT_EQ(question().currentFrame(), 100);
}

TEST_F(SentenceSteps, APageOffTheStageIgnoresKeys) {
    // Fetched while the page is still on the stage, and read through this handle after the
    // removal.
    auto page = root->placedAs<testing::TestQuestion>("page0_1_1_M");
    standAt(50);
    root->removeChild(*page);
    key(keys::Right);
    EXPECT_EQ(page->currentFrame(), 50);
}

}  // namespace
}  // namespace zv::player
