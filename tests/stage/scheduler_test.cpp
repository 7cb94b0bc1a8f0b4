#include "stage/scheduler.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "stage/clip.hpp"

namespace zv::stage {
namespace {

std::shared_ptr<Clip> playingClip(int frames) {
    auto t = std::make_shared<Timeline>();
    t->totalFrames = frames;
    auto c = std::make_shared<Clip>(t);
    c->enterFirstFrame();
    return c;
}

struct SchedulerTest : ::testing::Test {
    Scheduler scheduler;
    std::vector<std::string> log;
    int owner = 0;
};

TEST_F(SchedulerTest, EnteredFrameScriptsRunBeforeRoutines) {
    auto clip = playingClip(3);
    scheduler.processEvents();
    clip->setFrameScript(2, [&] { log.push_back("script2"); });
    scheduler.addFrameRoutine({&owner, "r"}, [&] { log.push_back("routine@" + std::to_string(clip->currentFrame())); });
    scheduler.tick(*clip);
    EXPECT_EQ(log, (std::vector<std::string>{"script2", "routine@2"}));
}

TEST_F(SchedulerTest, AClipThatLeavesTheTreeDuringATickDoesNotAdvance) {
    auto inner = std::make_shared<Timeline>();
    inner->totalFrames = 3;
    auto outer = std::make_shared<Timeline>();
    outer->totalFrames = 2;
    std::shared_ptr<Clip> child;
    outer->objects.push_back({"child", 1, 1, [&] {
                                  child = std::make_shared<Clip>(inner);
                                  child->setFrameScript(2,
                                                        [&] { log.push_back("child entered 2"); });
                                  return child;
                              }});
    auto parent = std::make_shared<Clip>(outer);
    parent->enterFirstFrame();
    scheduler.processEvents();
    ASSERT_TRUE(child && child->isPlaying());
    scheduler.tick(*parent);  // the parent's frame 2 takes the child off
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->currentFrame(), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, RoutineRegisteredDuringATickFirstRunsOnTheNext) {
    auto clip = playingClip(1);
    scheduler.addFrameRoutine({&owner, "first"}, [&] {
        log.push_back("first");
        scheduler.addFrameRoutine({&owner, "late"}, [&] { log.push_back("late"); });
    });
    scheduler.tick(*clip);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    scheduler.tick(*clip);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(SchedulerTest, RegistrationIsIdempotentAndKeepsFirstOrder) {
    auto clip = playingClip(1);
    int other = 0;
    scheduler.addFrameRoutine({&owner, "a"}, [&] { log.push_back("a"); });
    scheduler.addFrameRoutine({&other, "a"}, [&] { log.push_back("other-a"); });
    // A page starting again registers the same routine again: nothing changes.
    scheduler.addFrameRoutine({&owner, "a"}, [&] { log.push_back("a-again"); });
    EXPECT_EQ(scheduler.frameRoutineCount(), 2u);
    scheduler.tick(*clip);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "other-a"}));
}

TEST_F(SchedulerTest, AFailingRoutineEndsOnlyItsOwnRun) {
    auto clip = playingClip(1);
    int runs = 0;
    scheduler.addFrameRoutine({&owner, "bad"}, [&] {
        ++runs;
        throw std::runtime_error("boom");
    });
    scheduler.addFrameRoutine({&owner, "good"}, [&] { log.push_back("good"); });
    scheduler.tick(*clip);
    scheduler.tick(*clip);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(scheduler.failures(), 2u);
}

TEST_F(SchedulerTest, KeysReachEveryKeyRoutineInOrder) {
    int other = 0;
    scheduler.addKeyRoutine({&owner, "k"}, [&](int code) { log.push_back("a" + std::to_string(code)); });
    scheduler.addKeyRoutine({&other, "k"}, [&](int) { throw std::runtime_error("x"); });
    scheduler.addKeyRoutine({&owner, "k2"}, [&](int code) { log.push_back("b" + std::to_string(code)); });
    scheduler.deliverKey(37);
    EXPECT_EQ(log, (std::vector<std::string>{"a37", "b37"}));
}

TEST_F(SchedulerTest, EventsRunInArrivalOrderNeverInsideThePost) {
    bool inside = true;
    scheduler.post([&] { log.push_back(inside ? "inside" : "e1"); });
    scheduler.post([&] { log.push_back("e2"); });
    inside = false;
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scheduler.processEvents(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"e1", "e2"}));
}

TEST_F(SchedulerTest, EventsPostedFromAnotherThreadWakeTheWaiter) {
    std::thread t([&] { scheduler.post([&] { log.push_back("from-worker"); }); });
    EXPECT_TRUE(scheduler.waitForEvents(std::chrono::seconds(5)));
    t.join();
    scheduler.processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"from-worker"}));
}

}  // namespace
}  // namespace zv::stage
