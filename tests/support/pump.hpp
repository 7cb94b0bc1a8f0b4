#pragma once
// Letting the answers of background work in, without waiting for a quiet spell.

#include <chrono>
#include <functional>

namespace zv::stage {
class Scheduler;
class Stage;
}  // namespace zv::stage

namespace zv::testing {

// Handles queued events until done() holds; false when the deadline passed first.
bool pumpUntil(stage::Scheduler& scheduler, const std::function<bool()>& done,
               std::chrono::milliseconds deadline = std::chrono::seconds(20));

// Steps the stage until every answer owed has come and been handled: the background
// work is idle (`backgroundIdle`, such as a store factory's idle()) and nothing is
// queued on the scheduler. The stage is stepped only when something is queued, so
// the ticks run are those that handled answers. Fails the test when it takes longer
// than a generous deadline.
void stepUntilIdle(stage::Stage& stage, const std::function<bool()>& backgroundIdle);

}  // namespace zv::testing
