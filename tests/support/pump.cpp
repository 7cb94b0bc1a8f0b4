/*
 * Runs the scheduler from a test until a condition holds, giving up at a deadline on the steady
 * clock. pumpUntil handles events only, while stepUntilIdle steps the whole stage. Both wait in
 * slices of 20 ms, so a condition that changes without an event is still noticed.
 */
#include "support/pump.hpp"

#include <gtest/gtest.h>

#include "stage/stage.hpp"

namespace zv::testing {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(20);

bool pumpUntil(stage::Scheduler& scheduler, const std::function<bool()>& done,
               std::chrono::milliseconds deadline) {
    auto end = Clock::now() + deadline;
    while (!done()) {
        // Looked at after done(), so a condition that already holds gives true even with a
        // deadline of zero.
        if (Clock::now() > end) return false;
        scheduler.waitForEvents(std::chrono::milliseconds(20));
        scheduler.processEvents();
    }
    return true;
}

void stepUntilIdle(stage::Stage& stage, const std::function<bool()>& backgroundIdle) {
    stage::Scheduler& scheduler = stage.scheduler();
    auto end = Clock::now() + kDeadline;
    for (;;) {
        // Background first: once it is idle, all that it owes is on the queue.
        bool background = backgroundIdle();
        if (background && scheduler.idle()) return;
        if (Clock::now() > end) {
            ADD_FAILURE() << "the background work or the scheduler did not come to rest";
            return;
        }
        if (scheduler.idle()) scheduler.waitForEvents(std::chrono::milliseconds(20));
        // Asked afresh, since the wait may have let an answer in.
        if (!scheduler.idle()) stage.step();
    }
}

}  // namespace zv::testing
