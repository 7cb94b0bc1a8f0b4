/*
 * Checks how a clip's playhead decides which authored objects are on it and which frame scripts
 * run. The fixture builds clips that are joined to a shared scheduler and already past their first
 * frame; the tests then move the playhead with gotos or ticks. Placement and labels can be read
 * straight after a goto, while scripts wait in the scheduler until a guarded call ends, so tests
 * that expect a script wrap the goto in runGuarded. Scripts write to a shared log, whose order is
 * what gets compared.
 */
#include "stage/clip.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stage/scheduler.hpp"
#include "stage/text_field.hpp"

namespace zv::stage {
namespace {

// The tests add authored objects to the returned timeline before a clip is made from it, so that
// those spanning frame 1 are there when the clip enters it.
std::shared_ptr<Timeline> timeline(int frames, std::vector<FrameLabel> labels = {}) {
    auto t = std::make_shared<Timeline>();
    t->totalFrames = frames;
    t->labels = std::move(labels);
    return t;
}

// The last member is a factory, run anew whenever the clip needs an instance, which is how
// authored values come back. It captures copies because it runs long after this call has returned.
// The name is used twice: as the key for placed() and as the field's own name, which the order
// test reads.
AuthoredObject field(std::string name, int first, int last, std::string text, double x = 10) {
    return {name, first, last, [name, text, x] {
                auto f = std::make_shared<TextField>();
                f->setName(name);
                f->setText(text);
                f->setX(x);
                return f;
            }};
}

// GoogleTest builds a new fixture for each test, so the log starts empty and no queued script
// carries over.
struct ClipTest : ::testing::Test {
    Scheduler scheduler;
    std::vector<std::string> log;

    // The scheduler is attached before the first frame is entered, so that frame's script has
    // somewhere to queue. The clip comes back with frame 1 already dealt with: a script a test
    // then sets on frame 1 runs only when the playhead comes round to it again.
    std::shared_ptr<Clip> make(std::shared_ptr<Timeline> t) {
        auto c = std::make_shared<Clip>(std::move(t));
        c->attachScheduler(scheduler);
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
        // Frame 7 has no label of its own, so the label reported is the one from frame 6, the last
        // before it.
        clip->gotoAndStop(7);
        log.push_back("after goto: " + std::to_string(clip->currentFrame()) + " " + clip->currentLabel());
        // The script on frame 6 is only queued here. "caller done" is logged before it, which
        // shows that a goto never runs a script in the middle of its caller.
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
    // The playhead is already on 3, so the script isn't queued again, but the call still sets the
    // clip playing.
    scheduler.runGuarded([&] { clip->gotoAndPlay(3); });
    EXPECT_EQ(log, (std::vector<std::string>{"script3"}));
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(ClipTest, CurrentLabelIsTheLastAtOrBeforeThePlayhead) {
    auto clip = make(timeline(10, {{"a2", 3}, {"a2", 5}, {"b1", 8}}));
    // Frame 1 lies before the first label and gives an empty string; frame 4 falls between labels
    // and keeps the one from 3.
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
    // Starting on frame 1, four ticks give 2, 3, 1 and 2. The script on frame 1 logs once, at the
    // wrap, because it was set after the clip had first entered that frame.
    for (int i = 0; i < 4; ++i) {
        scheduler.tick(*clip);
        frames.push_back(clip->currentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2}));
    EXPECT_EQ(log, (std::vector<std::string>{"1"}));
}

// A frame past either end is no error: in a timeline of five, 99 becomes 5 and -4 becomes 1.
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

    // Placement happens inside the goto itself, so the child can be looked up at once without
    // running the scheduler.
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
    // first is still held by the test, so its memory can't be reused and different pointers do
    // mean different instances.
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
    // Both gotos stay inside the span 1 to 6, so the object is never entered from outside and no
    // fresh instance replaces the one removed.
    clip->gotoAndStop(2);
    clip->gotoAndStop(1);
    EXPECT_EQ(clip->numChildren(), 0);
    // The reference still reads and writes the detached instance.
    clip->placedAs<TextField>("a")->setText("written while off");
    EXPECT_EQ(std::static_pointer_cast<TextField>(a)->text(), "written while off");
}

// The expected orders all fit one rule. A fresh instance goes directly above the nearest authored
// neighbour below it that is still on the clip; failing that, directly below the nearest one
// above; failing that, on top. With low, code, high on the clip, entering mid gives low, mid,
// code, high.
TEST_F(ClipTest, AFreshInstanceKeepsToItsAuthoredNeighbours) {
    struct Span {
        const char* name;
        int first, last;
    };
    struct Case {
        const char* what;
        std::vector<Span> authored;  // lowest first
        // Runs on frame 1, between building the clip and entering frame 2. It may be null when the
        // case has authored objects only.
        std::function<void(Clip&)> code;
        std::vector<std::string> expected;  // after entering frame 2
    };
    // A negative index means on top. The child count is read when the step runs, not when the
    // table is built.
    auto drawingAt = [](int index) {
        return [index](Clip& c) {
            auto d = std::make_shared<TextField>();
            d->setName("code");
            c.addChildAt(d, index < 0 ? c.numChildren() : index);
        };
    };
    auto remove = [](const char* name) { return [name](Clip& c) { c.removeChild(*c.placed(name)); }; };
    // The order matters: the removal comes first, so the drawing's index refers to the list that
    // is left.
    auto both = [](std::function<void(Clip&)> a, std::function<void(Clip&)> b) {
        return [a, b](Clip& c) {
            a(c);
            b(c);
        };
    };
    const Case cases[] = {
        {"authored only: between its neighbours", {{"low", 1, 2}, {"mid", 2, 2}, {"high", 1, 2}}, nullptr,
         {"low", "mid", "high"}},
        {"authored only: below the one above", {{"mid", 2, 2}, {"high", 1, 2}}, nullptr, {"mid", "high"}},
        {"authored only: several at once", {{"a", 2, 2}, {"b", 1, 2}, {"c", 2, 2}, {"d", 2, 2}}, nullptr,
         {"a", "b", "c", "d"}},
        {"code's child at the bottom, nothing authored on the page", {{"x", 2, 2}}, drawingAt(0), {"code", "x"}},
        {"code's child at the bottom stays under", {{"low", 2, 2}, {"high", 1, 2}}, drawingAt(0),
         {"code", "low", "high"}},
        {"code's child on top stays over", {{"low", 1, 2}, {"mid", 2, 2}, {"high", 1, 2}}, drawingAt(-1),
         {"low", "mid", "high", "code"}},
        {"code's child between: directly above the one below", {{"low", 1, 2}, {"mid", 2, 2}, {"high", 1, 2}},
         drawingAt(1), {"low", "mid", "code", "high"}},
        {"neighbour removed: above the next one below", {{"lowest", 1, 2}, {"low", 1, 2}, {"mid", 2, 2}},
         remove("low"), {"lowest", "mid"}},
        {"neighbour removed, code's child at the bottom", {{"low", 1, 2}, {"mid", 2, 2}, {"high", 1, 2}},
         both(remove("low"), drawingAt(0)), {"code", "mid", "high"}},
        {"every neighbour removed: on top", {{"low", 1, 2}, {"mid", 2, 2}}, both(remove("low"), drawingAt(0)),
         {"code", "mid"}},
        {"neighbour moved by code: it is followed", {{"low", 1, 2}, {"mid", 2, 2}, {"high", 1, 2}},
         [](Clip& c) { c.setChildIndex(*c.placed("high"), 0); }, {"high", "low", "mid"}},
    };
    for (const auto& c : cases) {
        auto t = timeline(3);
        // Objects whose span starts at 1 are placed by make(); those starting at 2 are the fresh
        // ones whose position is tested.
        for (auto& s : c.authored) t->objects.push_back(field(s.name, s.first, s.last, ""));
        auto clip = make(t);
        if (c.code) c.code(*clip);
        clip->gotoAndStop(2);
        std::vector<std::string> names;
        for (auto& child : clip->children()) names.push_back(child->name());
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

// A clip without a scheduler of its own finds one through its parents. child is never attached
// directly, yet its scripts run because holder is.
TEST_F(ClipTest, ClipsReachTheSchedulerThroughTheTree) {
    auto t = timeline(3);
    auto holder = make(timeline(1));
    auto child = std::make_shared<Clip>(t);
    child->setFrameScript(2, [&] { log.push_back("2"); });
    child->setFrameScript(3, [&] { log.push_back("3"); });
    holder->addChild(child);
    scheduler.runGuarded([&] { child->gotoAndStop(2); });
    holder->removeChild(*child);  // off the tree: the scheduler it last reached
    scheduler.runGuarded([&] { child->gotoAndStop(3); });
    EXPECT_EQ(log, (std::vector<std::string>{"2", "3"}));

    auto stranger = std::make_shared<Clip>(t);  // never on a tree: scripts queue nowhere
    stranger->setFrameScript(2, [&] { log.push_back("stranger"); });
    scheduler.runGuarded([&] { stranger->gotoAndStop(2); });
    {
        // This scheduler is destroyed at the closing brace while the clip lives on, so the gotos
        // that follow must cope with one that no longer exists.
        Scheduler gone;
        stranger->attachScheduler(gone);
    }
    stranger->gotoAndStop(3);  // its scheduler is gone: nothing to queue on
    scheduler.runGuarded([&] { stranger->gotoAndStop(2); });
    EXPECT_EQ(log.size(), 2u);
}

// "later" is in the timeline, but the playhead has never reached frame 3. Being authored isn't
// enough: asking for it fails just like a name that exists nowhere.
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
                              // The script is set inside the factory, before the new clip is
                              // placed, so it is there when the first frame is entered. The clip
                              // gets no scheduler here and reaches one through its parent.
                              c->setFrameScript(1, [&] { log.push_back("deco frame 1"); });
                              return c;
                          }});
    auto clip = make(t);
    scheduler.runGuarded([&] { clip->gotoAndPlay(2); });
    EXPECT_EQ(log, (std::vector<std::string>{"deco frame 1"}));
}

}  // namespace
}  // namespace zv::stage
