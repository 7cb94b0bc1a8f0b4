#pragma once
// The one thread of the book: display ticks, per-frame and key routines, the event
// queue for input and completions, frame scripts queued by gotos, and the failure
// boundary around each of them.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "stage/routine_list.hpp"

namespace zv::stage {

class Clip;

// A failure that the boundary caught: where it happened and what it said.
struct Failure {
    std::string routine;  // "the per-frame routine 'DoInEachFrame'", "the store's answer", ...
    std::string message;
};

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Expires with the scheduler: what clips keep to reach it.
    std::weak_ptr<Scheduler> handle() { return lifetime_.watch(this); }

    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) { frameRate_ = fps > 0 ? fps : frameRate_; }

    // Once per (owner, routine), in order of first registration; a routine whose
    // owner is gone is skipped and dropped (routine_list.hpp).
    void addFrameRoutine(const Owner& owner, std::string routine, std::function<void()> fn) {
        frameRoutines_.add(owner, std::move(routine), std::move(fn));
    }
    void addKeyRoutine(const Owner& owner, std::string routine, std::function<void(int keyCode)> fn) {
        keyRoutines_.add(owner, std::move(routine), std::move(fn));
    }
    std::size_t frameRoutineCount() const { return frameRoutines_.size(); }
    std::size_t keyRoutineCount() const { return keyRoutines_.size(); }

    // From any thread: handled on the book's thread, in arrival order, between ticks.
    // `routine` names it when it fails.
    void post(std::function<void()> event, const char* routine = "an event");
    // Runs the events that were queued when it was called; returns how many ran.
    std::size_t processEvents();
    // Blocks until an event is queued or the time passes.
    bool waitForEvents(std::chrono::milliseconds timeout);
    // Nothing queued: no event and no frame script waits to run.
    bool idle() const;

    // Runs one piece of work inside the failure boundary, then the frame scripts
    // that its gotos queued. `routine` names it when it fails.
    void runGuarded(const std::function<void()>& work, std::string_view routine = "a handler");

    // Delivers a key to every key routine, in order, each inside the boundary.
    void deliverKey(int keyCode);

    // Steps 1 to 4 of a display tick over the tree under `root`; the host renders after.
    void tick(DisplayObject& root);
    std::size_t ticks() const { return ticks_; }

    // A goto entered `frame` of `clip`: its script runs when the current work returns.
    void queueFrameScript(std::shared_ptr<Clip> clip, int frame);

    // Failures caught by the boundary, for diagnostics and tests; nothing is shown
    // to the user.
    std::size_t failures() const { return failures_; }
    // The last one caught (empty before the first).
    const Failure& lastFailure() const { return lastFailure_; }
    // Told of each failure as it is caught, for authors and tests; empty: nobody.
    void setFailureLog(std::function<void(const Failure&)> log) { failureLog_ = std::move(log); }

    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }

private:
    void drainFrameScripts();
    // `routine()` gives the name, made only when the work fails.
    template <class Name>
    void guardedCall(const std::function<void()>& work, const Name& routine);
    void caught(std::string routine);

    double frameRate_ = 30;
    RoutineList<> frameRoutines_;
    RoutineList<int> keyRoutines_;
    std::deque<std::pair<std::shared_ptr<Clip>, int>> frameScripts_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::function<void()>, const char*>> events_;
    std::size_t ticks_ = 0;
    std::size_t failures_ = 0;
    Failure lastFailure_;
    std::function<void(const Failure&)> failureLog_;
    bool exitRequested_ = false;
    bool draining_ = false;
    Lifetime lifetime_;  // last, so that handles expire before anything else goes
};

}  // namespace zv::stage
