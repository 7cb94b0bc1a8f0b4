#include <gtest/gtest.h>

#include "drawing_page_fixture.hpp"

namespace zv::player {
namespace {

using drawing::testing::DrawingFixture;

// Sentence s (1 to n) opens on frame labelOf(s), 20 frames each, so every
// sentence is longer than five frames; the closing label follows the last.
int labelOf(int s) { return 3 + 20 * (s - 1); }

std::vector<stage::FrameLabel> sentences(int n) {
    std::vector<stage::FrameLabel> labels;
    for (int s = 1; s <= n; ++s) labels.push_back({"s" + std::to_string(100 + s).substr(1) + "_2", labelOf(s)});
    labels.push_back({"payan", labelOf(n + 1)});
    return labels;
}

class FastSteps : public DrawingFixture {
protected:
    void SetUp() override { make(sentences(12)); }

    void make(std::vector<stage::FrameLabel> labels, int frames = 300) {
        buildSteppingQuestion(std::move(labels), frames);
    }
    // Five frames into sentence s.
    void standIn(int s) { standAt(labelOf(s) + 5); }
    void fast(bool forward) {
        run([&] { forward ? question().FastNextSentence() : question().FastPreviousSentence(); });
    }
};

struct FastCase {
    const char* what;
    int sentence;
    bool forward;
    std::map<std::string, std::string> settings;
    double onlineClass, directView;
    int landsOn;  // 0: nothing moves
    bool plays;
};

TEST_F(FastSteps, FiveSentencesAtOnceFromWhereEachStepLanded) {
    const int firstPlus5 = labelOf(1) + 5, afterFirst = labelOf(1) + 1;
    const FastCase cases[] = {
        {"forward from 3", 3, true, {}, 0, 0, labelOf(8), true},
        {"forward from 9 stops at the last sentence", 9, true, {}, 0, 0, labelOf(12), true},
        {"forward in the last sentence", 12, true, {}, 0, 0, 0, false},
        {"back from 8", 8, false, {}, 0, 0, labelOf(3) + 1, true},
        {"back from 6", 6, false, {}, 0, 0, afterFirst, true},
        // Four steps reach the first sentence, the fifth goes five frames into it.
        {"back from 5", 5, false, {}, 0, 0, firstPlus5, true},
        {"back from 3", 3, false, {}, 0, 0, firstPlus5, true},
        {"back from 1", 1, false, {}, 0, 0, firstPlus5, true},
        {"back from 5 with the online-class hold", 5, false, {}, 1, 1, firstPlus5, false},
        // In the first sentence the left-over step does nothing.
        {"back from 5, online class outside monitor view", 5, false, {}, 1, 0, afterFirst, true},
        {"forward on a held page", 3, true, {{"StopSoundV", "1"}}, 0, 0, labelOf(8), false},
        {"back on a held page", 8, false, {{"StopSoundV", "1"}}, 0, 0, labelOf(3) + 1, false},
        {"forward refused", 3, true, {{"LoopKaghazV", "1"}, {"TozihPayeeeV", "2"}}, 0, 0, 0, false},
        {"back refused", 8, false, {{"LoopKaghazV", "1"}, {"TozihPayeeeV", "1"}}, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& q = question();
        for (const char* k : {"StopSoundV", "LoopKaghazV", "TozihPayeeeV"}) q.setFieldText(k, "0");
        for (auto& [k, v] : c.settings) q.setFieldText(k, v);
        q.RunOnLineClass = c.onlineClass;
        q.DirectView = c.directView;
        q.PlayingState = 1;  // as the dispatch leaves it
        standIn(c.sentence);
        fast(c.forward);
        EXPECT_EQ(q.currentFrame(), c.landsOn ? c.landsOn : labelOf(c.sentence) + 5);
        EXPECT_EQ(q.isPlaying(), c.plays);
        EXPECT_EQ(q.PlayingState, c.onlineClass == 1 && c.directView == 1 ? 3 : 1);
    }
}

TEST_F(FastSteps, AnUncomputedPositionCountsAsTheFirstSentence) {
    run([&] { question().gotoAndStop(200); });
    ASSERT_EQ(question().CurrentFrame, -1);
    fast(true);
    EXPECT_EQ(question().currentFrame(), labelOf(6));

    make(sentences(3));
    run([&] { question().gotoAndStop(50); });
    fast(true);
    EXPECT_EQ(question().currentFrame(), labelOf(3));
}

TEST_F(FastSteps, APageOfType3TakesFiveStepsFromOnePosition) {
    auto& q = question();
    q.Type = 3;
    run([&] { q.gotoAndStop(labelOf(3) + 5); });
    q.CurrentFrame = 2 + 20 * 2 + 5;  // in sentence 3, as the last knob update left it
    fast(true);
    EXPECT_EQ(q.currentFrame(), labelOf(4));
    fast(false);
    EXPECT_EQ(q.currentFrame(), labelOf(2) + 1);
}

TEST_F(FastSteps, ALandingUnderNoSentenceKeepsThePosition) {
    // "x_9" is no sentence label: the steps in the first sentence (three frames
    // long) land five frames after its label, under "x_9", and the position stays
    // where the step before them left it.
    make({{"s01_2", 3}, {"x_9", 6}, {"s02_2", 20}, {"s03_2", 40}, {"payan", 60}}, 100);
    auto& q = question();
    standAt(45);
    fast(false);
    EXPECT_EQ(q.currentFrame(), 8);
    EXPECT_EQ(q.CurrentFrame, 3);  // the frame after the first label
}

TEST_F(FastSteps, APageWithoutSentencesStandsStill) {
    make({}, 100);
    run([&] { question().gotoAndStop(50); });
    fast(true);
    fast(false);
    EXPECT_EQ(question().currentFrame(), 50);
}

}  // namespace
}  // namespace zv::player
