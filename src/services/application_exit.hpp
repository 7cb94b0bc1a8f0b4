#pragma once
// Leaving the application. The book asks; the host's loop sees the scheduler's
// exit request, ends, and then finishes the services, which lets the statements
// already executed finish.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zv::stage {
class Scheduler;
}

namespace zv::services {

class ApplicationExit {
  public:
    virtual ~ApplicationExit() = default;
    virtual void exit() = 0;
    // The book waits for an answer before it exits: should exit() not come within
    // `limit`, the exit happens all the same, with `why` on stderr. Asking again
    // sets a new limit.
    virtual void exitWithin(std::chrono::milliseconds limit, std::string why) = 0;
};

class SchedulerExit final : public ApplicationExit {
  public:
    explicit SchedulerExit(stage::Scheduler& scheduler) : scheduler_(scheduler) {}
    ~SchedulerExit() override;  // cancels a limit that has not passed
    SchedulerExit(const SchedulerExit&) = delete;
    SchedulerExit& operator=(const SchedulerExit&) = delete;

    void exit() override;
    void exitWithin(std::chrono::milliseconds limit, std::string why) override;

  private:
    void stopTimer();

    stage::Scheduler& scheduler_;
    std::mutex mutex_;
    std::condition_variable cancel_;
    bool cancelled_ = false;
    std::thread timer_;  // waits for the limit, then posts the exit
};

class RecordingExit final : public ApplicationExit {
  public:
    void exit() override { ++calls_; }
    void exitWithin(std::chrono::milliseconds limit, std::string why) override {
        limit_ = limit;
        why_ = std::move(why);
    }
    int calls() const { return calls_; }
    std::chrono::milliseconds limit() const { return limit_; }  // 0: never asked
    const std::string& why() const { return why_; }

  private:
    int calls_ = 0;
    std::chrono::milliseconds limit_{0};
    std::string why_;
};

}  // namespace zv::services
