/*
 * Drives a Scheduler by hand and compares what its callbacks wrote to a shared log, so the order
 * of entries is usually the thing under test. tick advances the clip's frames and then runs the
 * per-frame routines, deliverKey runs the key routines, and processEvents drains what post has
 * queued. Routines are registered under an owner and a name; the later tests cover what happens
 * when that owner dies before, during or without a registration. Failures are caught, counted and
 * told to a log rather than passed on to the caller.
 */
#include "stage/scheduler.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "stage/clip.hpp"
#include "stage/graphics.hpp"
#include "stage/stage_error.hpp"

namespace zv::stage {
namespace {

// An owner whose routines touch its own memory: under AddressSanitizer, calling
// one after the owner is gone is a fault.
struct Widget : Clip {
    // The log is held by reference and belongs to the fixture, so entries survive the widget; the
    // tag is the widget's own memory, which note reads.
    Widget(std::vector<std::string>& out, std::string name) : log(out), tag(std::move(name)) {}
    void note(const std::string& what) { log.push_back(tag + " " + what); }
    std::vector<std::string>& log;
    std::string tag;
};

// Not make_shared: its one block would outlive the object while the registry's weak
// references remain, and hide a use after destruction from the sanitizer.
std::shared_ptr<Widget> widget(std::vector<std::string>& log, std::string tag) {
    return std::shared_ptr<Widget>(new Widget(log, std::move(tag)));
}

// Each test gets a fresh fixture, so the log and the failure count start empty. The scheduler is
// declared first and is therefore destroyed last, after the log and the owner.
struct SchedulerTest : ::testing::Test {
    Scheduler scheduler;
    std::vector<std::string> log;
    Lifetime owner;

    // The clip stands on frame 1 when returned, so with more than one frame the first tick enters
    // frame 2. Tests that only need something to tick pass 1.
    std::shared_ptr<Clip> playingClip(int frames) {
        auto t = std::make_shared<Timeline>();
        t->totalFrames = frames;
        auto c = std::make_shared<Clip>(t);
        c->attachScheduler(scheduler);
        c->enterFirstFrame();
        return c;
    }
};

TEST_F(SchedulerTest, EnteredFrameScriptsRunBeforeRoutines) {
    auto clip = playingClip(3);
    // Runs whatever entering frame 1 may have queued, so that the log shows only what the tick
    // causes.
    scheduler.processEvents();
    clip->setFrameScript(2, [&] { log.push_back("script2"); });
    scheduler.addFrameRoutine(owner, "r", [&] { log.push_back("routine@" + std::to_string(clip->currentFrame())); });
    scheduler.tick(*clip);
    // The routine reads frame 2, which shows that the clip had already moved on when the routine
    // ran.
    EXPECT_EQ(log, (std::vector<std::string>{"script2", "routine@2"}));
}

TEST_F(SchedulerTest, AClipThatLeavesTheTreeDuringATickDoesNotAdvance) {
    auto inner = std::make_shared<Timeline>();
    inner->totalFrames = 3;
    auto outer = std::make_shared<Timeline>();
    outer->totalFrames = 2;
    std::shared_ptr<Clip> child;
    // The child is placed on frame 1 only. The factory also stores it in the test's own variable,
    // which keeps it alive for inspection once the parent has dropped it.
    outer->objects.push_back({"child", 1, 1, [&] {
                                  child = std::make_shared<Clip>(inner);
                                  child->setFrameScript(2,
                                                        [&] { log.push_back("child entered 2"); });
                                  return child;
                              }});
    auto parent = std::make_shared<Clip>(outer);
    parent->attachScheduler(scheduler);
    parent->enterFirstFrame();
    scheduler.processEvents();
    // Without a child that is really playing, the check that it did not advance would prove
    // nothing.
    ASSERT_TRUE(child && child->isPlaying());
    scheduler.tick(*parent);  // the parent's frame 2 takes the child off
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->currentFrame(), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, RoutineRegisteredDuringATickFirstRunsOnTheNext) {
    auto clip = playingClip(1);
    scheduler.addFrameRoutine(owner, "first", [&] {
        log.push_back("first");
        // Adds to the routines while they are being run. On the second tick the same call finds
        // "late" already registered and changes nothing, so "late" is logged once, after "first".
        scheduler.addFrameRoutine(owner, "late", [&] { log.push_back("late"); });
    });
    scheduler.tick(*clip);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    scheduler.tick(*clip);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(SchedulerTest, RegistrationIsIdempotentAndKeepsFirstOrder) {
    auto clip = playingClip(1);
    // A second owner makes the equal name "a" a separate registration: owner and name together
    // identify a routine. The repeated pair keeps its first callable and its first place, hence a
    // count of 2.
    Lifetime other;
    scheduler.addFrameRoutine(owner, "a", [&] { log.push_back("a"); });
    scheduler.addFrameRoutine(other, "a", [&] { log.push_back("other-a"); });
    // A page starting again registers the same routine again: nothing changes.
    scheduler.addFrameRoutine(owner, "a", [&] { log.push_back("a-again"); });
    EXPECT_EQ(scheduler.frameRoutineCount(), 2u);
    scheduler.tick(*clip);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "other-a"}));
}

TEST_F(SchedulerTest, AFailingRoutineEndsOnlyItsOwnRun) {
    auto clip = playingClip(1);
    int runs = 0;
    scheduler.addFrameRoutine(owner, "bad", [&] {
        // Counted before the throw, so 2 runs after two ticks show that a routine that fails stays
        // registered.
        ++runs;
        throw std::runtime_error("boom");
    });
    scheduler.addFrameRoutine(owner, "good", [&] { log.push_back("good"); });
    scheduler.tick(*clip);
    scheduler.tick(*clip);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(scheduler.failures(), 2u);
}

// For authors and tests: each failure comes with where it happened and what it said.
TEST_F(SchedulerTest, EachCaughtFailureIsToldWithItsRoutineAndMessage) {
    std::vector<std::string> told;
    scheduler.setFailureLog([&](const Failure& f) { told.push_back(f.routine + ": " + f.message); });
    auto clip = playingClip(3);
    clip->setName("page0_1_D");
    clip->setFrameScript(2, [] { throw StageError("no object 'm_Title' is placed"); });
    scheduler.addFrameRoutine(owner, "DoInEachFrame", [] { throw std::runtime_error("a frame"); });
    // Throws an int, which carries no message, so a fixed text has to stand in for it in the log.
    scheduler.addKeyRoutine(owner, "KeyDownF", [](int) { throw 7; });
    // The second argument is the label a failure is told under. The runGuarded call below gives
    // none and is reported as "a handler".
    scheduler.post([] { throw std::runtime_error("late"); }, "a file read's answer");
    // The posted event is drained before the tick, so its failure comes first in the expected
    // list.
    scheduler.processEvents();
    scheduler.tick(*clip);  // enters frame 2, then the routine
    scheduler.deliverKey(37);
    scheduler.runGuarded([] { throw std::runtime_error("unnamed"); });
    const std::vector<std::string> expected = {
        "a file read's answer: late",
        "the frame script of 'page0_1_D' at frame 2: no object 'm_Title' is placed",
        "the per-frame routine 'DoInEachFrame': a frame",
        "the key routine 'KeyDownF': an exception that is not a std::exception",
        "a handler: unnamed",
    };
    EXPECT_EQ(told, expected);
    EXPECT_EQ(scheduler.failures(), expected.size());
    EXPECT_EQ(scheduler.lastFailure().routine, "a handler");
    EXPECT_EQ(scheduler.lastFailure().message, "unnamed");
}

TEST_F(SchedulerTest, KeysReachEveryKeyRoutineInOrder) {
    Lifetime other;
    scheduler.addKeyRoutine(owner, "k", [&](int code) { log.push_back("a" + std::to_string(code)); });
    // The failing routine sits between the two others, so "b37" in the log shows that delivery
    // went on past it.
    scheduler.addKeyRoutine(other, "k", [&](int) { throw std::runtime_error("x"); });
    scheduler.addKeyRoutine(owner, "k2", [&](int code) { log.push_back("b" + std::to_string(code)); });
    scheduler.deliverKey(37);
    EXPECT_EQ(log, (std::vector<std::string>{"a37", "b37"}));
}

TEST_F(SchedulerTest, RoutinesOfAGoneOwnerAreSkippedAndDropped) {
    auto clip = playingClip(1);
    auto gone = widget(log, "gone"), kept = widget(log, "kept");
    // The callbacks capture raw pointers on purpose: a captured shared_ptr would keep its owner
    // alive through its own registration, and the owner could never go.
    for (Widget* w : {gone.get(), kept.get()}) {
        scheduler.addFrameRoutine(*w, "frame", [w] { w->note("frame"); });
        scheduler.addKeyRoutine(*w, "key", [w](int) { w->note("key"); });
    }
    // An owner that no shared_ptr holds keeps a Lifetime.
    struct Plain {
        Lifetime lifetime;
        std::string tag = "plain";
    };
    auto plain = std::make_unique<Plain>();
    Plain* p = plain.get();
    scheduler.addFrameRoutine(p->lifetime, "frame", [p, this] { log.push_back(p->tag); });
    // Both owners go before anything runs, so none of their callbacks may be entered. The counts
    // of 1 afterwards show that their entries were removed as well, and skipping them is not
    // counted as a failure.
    gone.reset();
    plain.reset();
    scheduler.tick(*clip);
    scheduler.deliverKey(37);
    EXPECT_EQ(log, (std::vector<std::string>{"kept frame", "kept key"}));
    EXPECT_EQ(scheduler.frameRoutineCount(), 1u);
    EXPECT_EQ(scheduler.keyRoutineCount(), 1u);
    EXPECT_EQ(scheduler.failures(), 0u);
}

TEST_F(SchedulerTest, AFreshAuthoredInstanceRegistersAgainAndOnlyItRuns) {
    auto t = std::make_shared<Timeline>();
    t->totalFrames = 2;
    int made = 0;
    t->objects.push_back({"widget", 1, 1, [&] {
                              auto w = widget(log, "widget" + std::to_string(++made));
                              // Captures the raw pointer because a clip whose script held a
                              // shared_ptr to that same clip would never be freed.
                              w->setFrameScript(1, [this, raw = w.get()] {
                                  scheduler.addFrameRoutine(*raw, "DoInEachFrame", [raw] { raw->note("frame"); });
                              });
                              return w;
                          }});
    auto page = std::make_shared<Clip>(t);
    page->attachScheduler(scheduler);
    scheduler.runGuarded([&] { page->gotoAndStop(1); });
    // Leaving the span and entering it again replaces the instance, which frees the first.
    scheduler.runGuarded([&] {
        page->gotoAndStop(2);
        page->gotoAndStop(1);
    });
    ASSERT_EQ(made, 2);
    // Both widgets' frame scripts have run by now without a tick, each registering under its own
    // owner. The first widget's entry is still counted although it is gone; the tick below drops
    // it.
    EXPECT_EQ(scheduler.frameRoutineCount(), 2u);
    scheduler.tick(*page);
    EXPECT_EQ(log, (std::vector<std::string>{"widget2 frame"}));
    EXPECT_EQ(scheduler.frameRoutineCount(), 1u);
}

TEST_F(SchedulerTest, AnOwnerLivesUntilItsOwnRoutineReturns) {
    auto clip = playingClip(1);
    auto holder = std::make_shared<Container>();  // not ticked, so nothing else keeps it
    auto w = widget(log, "w");
    holder->addChild(w);
    Widget* raw = w.get();
    // Removing the child releases the last outside reference while the routine is still running,
    // so the note after it is valid only if the scheduler itself holds the owner for the length of
    // the call.
    scheduler.addFrameRoutine(*w, "leave", [raw] {
        raw->parent()->removeChild(*raw);  // the holder had the last reference
        raw->note("after leaving");
    });
    // Leaves the holder as the only owner. The second tick below then shows that the routine does
    // not run again.
    w.reset();
    scheduler.tick(*clip);
    scheduler.tick(*clip);
    EXPECT_EQ(log, (std::vector<std::string>{"w after leaving"}));
    EXPECT_EQ(scheduler.frameRoutineCount(), 0u);
}

TEST_F(SchedulerTest, AnOwnerThatIsNotAliveCannotRegister) {
    // An object on the stack has no shared_ptr from which its lifetime could be watched, so
    // registration is refused, as it is for an empty shared_ptr, and nothing is stored.
    Shape unshared;  // no shared_ptr holds it, as inside a constructor
    EXPECT_THROW(scheduler.addFrameRoutine(unshared, "r", [] {}), StageError);
    EXPECT_THROW(scheduler.addKeyRoutine(std::shared_ptr<Clip>(), "k", [](int) {}), StageError);
    EXPECT_EQ(scheduler.frameRoutineCount(), 0u);
}

TEST_F(SchedulerTest, EventsRunInArrivalOrderNeverInsideThePost) {
    // Captured by reference: a post that ran its event at once would log "inside", while one that
    // waits for processEvents sees false and logs "e1".
    bool inside = true;
    scheduler.post([&] { log.push_back(inside ? "inside" : "e1"); });
    scheduler.post([&] { log.push_back("e2"); });
    inside = false;
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scheduler.processEvents(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"e1", "e2"}));
}

TEST_F(SchedulerTest, EventsPostedFromAnotherThreadWakeTheWaiter) {
    // The worker only posts. The event itself runs in processEvents on the test's thread, so the
    // log is never touched from two threads.
    std::thread t([&] { scheduler.post([&] { log.push_back("from-worker"); }); });
    // Five seconds is only an upper bound. The check is an EXPECT, so that a failure still reaches
    // the join; destroying a joinable thread would end the whole program.
    EXPECT_TRUE(scheduler.waitForEvents(std::chrono::seconds(5)));
    t.join();
    scheduler.processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"from-worker"}));
}

}  // namespace
}  // namespace zv::stage
