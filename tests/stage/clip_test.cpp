#include "stage/clip.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/scheduler.hpp"
#include "stage/text_field.hpp"

namespace zv::stage {
namespace {

std::shared_ptr<Timeline> timeline(int frames, std::vector<FrameLabel> labels = {}) {
    auto t = std::make_shared<Timeline>();
    t->totalFrames = frames;
    t->labels = std::move(labels);
    return t;
}

AuthoredObject field(std::string name, int first, int last, std::string text, double x = 10) {
    return {name, first, last, [name, text, x] {
                auto f = std::make_shared<TextField>();
                f->setName(name);
                f->setText(text);
                f->setX(x);
                return f;
            }};
}

struct ClipTest : ::testing::Test {
    Scheduler scheduler;
    std::vector<std::string> log;
    int owner = 0;

    std::shared_ptr<Clip> make(std::shared_ptr<Timeline> t) {
        auto c = std::make_shared<Clip>(std::move(t));
        c->enterFirstFrame();
        scheduler.processEvents();
        scheduler.runGuarded([] {});  // the first frame's script
        return c;
    }
};

TEST_F(ClipTest, GotoChangesPlayheadAndLabelAtOnceAndRunsTheScriptAfterTheCaller) {
    auto clip = make(timeline(10, {{"intro2", 3}, {"pasokh_0", 6}, {"end", 9}}));
    clip->setFrameScript(6, [&] { log.push_back("script6"); });
    scheduler.runGuarded([&] {
        clip->gotoAndStop(7);
        log.push_back("after goto: " + std::to_string(clip->currentFrame()) + " " + clip->currentLabel());
        clip->gotoAndStop(6);
        log.push_back("caller done");
    });
    EXPECT_EQ(log, (std::vector<std::string>{"after goto: 7 pasokh_0", "caller done", "script6"}));
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(ClipTest, GotoTheFrameItStandsOnRunsNothing) {
    auto clip = make(timeline(5));
    clip->setFrameScript(3, [&] { log.push_back("script3"); });
    scheduler.runGuarded([&] { clip->gotoAndStop(3); });
    scheduler.runGuarded([&] { clip->gotoAndPlay(3); });
    EXPECT_EQ(log, (std::vector<std::string>{"script3"}));
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(ClipTest, CurrentLabelIsTheLastAtOrBeforeThePlayhead) {
    auto clip = make(timeline(10, {{"a2", 3}, {"a2", 5}, {"b1", 8}}));
    const std::pair<int, const char*> cases[] = {{1, ""}, {3, "a2"}, {4, "a2"}, {5, "a2"}, {8, "b1"}, {10, "b1"}};
    for (auto [frame, label] : cases) {
        clip->gotoAndStop(frame);
        EXPECT_EQ(clip->currentLabel(), label) << frame;
    }
    EXPECT_EQ(clip->labelFrame("a2"), 3);  // names may repeat: the first
    EXPECT_THROW(clip->labelFrame("none"), StageError);
}

TEST_F(ClipTest, APlayingClipGoesFromItsLastFrameToFrameOne) {
    auto clip = make(timeline(3));
    clip->setFrameScript(1, [&] { log.push_back("1"); });
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        scheduler.tick(*clip);
        frames.push_back(clip->currentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2}));
    EXPECT_EQ(log, (std::vector<std::string>{"1"}));
}

TEST_F(ClipTest, GotoFramesAreBroughtInsideTheTimeline) {
    auto clip = make(timeline(5));
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 5);
    clip->gotoAndStop(-4);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(ClipTest, EnteringASpanFromOutsideMakesAFreshInstance) {
    auto t = timeline(6);
    t->objects.push_back(field("m_Text", 2, 4, "authored"));
    auto clip = make(t);
    EXPECT_EQ(clip->numChildren(), 0);

    clip->gotoAndStop(2);
    auto first = clip->placedAs<TextField>("m_Text");
    ASSERT_TRUE(clip->hasChild(*first));
    first->setText("changed");
    first->setX(99);

    clip->gotoAndStop(4);  // inside the span: code's changes stay
    EXPECT_EQ(clip->placedAs<TextField>("m_Text").get(), first.get());
    EXPECT_EQ(first->text(), "changed");

    clip->gotoAndStop(5);  // leaving the span takes it off
    EXPECT_FALSE(clip->hasChild(*first));

    clip->gotoAndStop(3);  // entered again from outside: authored values
    auto second = clip->placedAs<TextField>("m_Text");
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(second->text(), "authored");
    EXPECT_EQ(second->x(), 10);
}

TEST_F(ClipTest, AnInstanceThatCodeRemovedStaysOffInsideItsSpan) {
    auto t = timeline(6);
    t->objects.push_back(field("a", 1, 6, "x"));
    auto clip = make(t);
    auto a = clip->placed("a");
    clip->removeAllChildren();
    clip->gotoAndStop(2);
    clip->gotoAndStop(1);
    EXPECT_EQ(clip->numChildren(), 0);
    // The reference still reads and writes the detached instance.
    clip->placedAs<TextField>("a")->setText("written while off");
    EXPECT_EQ(std::static_pointer_cast<TextField>(a)->text(), "written while off");
}

TEST_F(ClipTest, ReplacedInstancesGoBelowEveryChildThatCodeAdded) {
    auto t = timeline(4);
    t->objects.push_back(field("low", 1, 4, ""));
    t->objects.push_back(field("mid", 3, 4, ""));
    t->objects.push_back(field("high", 1, 4, ""));
    auto clip = make(t);
    auto drawing = std::make_shared<TextField>();
    drawing->setName("dynamic");
    clip->addChild(drawing);
    clip->gotoAndStop(3);
    std::vector<std::string> names;
    for (auto& c : clip->children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"low", "mid", "high", "dynamic"}));
}

TEST_F(ClipTest, ANameNeverPlacedIsAFailure) {
    auto t = timeline(4);
    t->objects.push_back(field("later", 3, 4, ""));
    auto clip = make(t);
    EXPECT_FALSE(clip->wasPlaced("later"));
    EXPECT_THROW(clip->placed("later"), StageError);
    EXPECT_THROW(clip->placed("nothing"), StageError);
}

TEST_F(ClipTest, AFreshClipInstanceRunsItsFirstFrameScript) {
    auto inner = timeline(1);
    auto t = timeline(3);
    t->objects.push_back({"deco", 2, 3, [&, inner] {
                              auto c = std::make_shared<Clip>(inner);
                              c->setFrameScript(1, [&] { log.push_back("deco frame 1"); });
                              return c;
                          }});
    auto clip = make(t);
    scheduler.runGuarded([&] { clip->gotoAndPlay(2); });
    EXPECT_EQ(log, (std::vector<std::string>{"deco frame 1"}));
}

}  // namespace
}  // namespace zv::stage
