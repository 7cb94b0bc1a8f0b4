/*
 * Runs at most one timer thread, which posts an exit request to the scheduler unless it is
 * cancelled in time. Both public calls and the destructor stop and join the old timer first, so a
 * new limit replaces the one before it.
 */
#include "services/application_exit.hpp"

#include <iostream>

#include "stage/scheduler.hpp"

namespace zv::services {

SchedulerExit::~SchedulerExit() {
    stopTimer();
}

void SchedulerExit::exit() {
    stopTimer();
    scheduler_.requestExit();
}

void SchedulerExit::exitWithin(std::chrono::milliseconds limit, std::string why) {
    stopTimer();
    cancelled_ = false;
    timer_ = std::thread([this, limit, why = std::move(why)] {
        std::unique_lock lock(mutex_);
        // The predicate catches a cancel that came before this wait began, and spurious wakeups;
        // true means cancelled, false means the limit passed.
        if (cancel_.wait_for(lock, limit, [this] { return cancelled_; })) return;
        // The request itself is made on the book's thread, like every other.
        scheduler_.post([&scheduler = scheduler_, why] {
            std::cerr << "zorvelan: " << why << "\n";
            scheduler.requestExit();
        });
    });
}

void SchedulerExit::stopTimer() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    cancel_.notify_all();
    if (timer_.joinable()) timer_.join();
}

}  // namespace zv::services
