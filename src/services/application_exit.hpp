#pragma once
// Leaving the application. The book asks; the host's loop sees the scheduler's
// exit request, ends, and then destroys the store connection, which lets the
// statements already executed finish.

#include "stage/scheduler.hpp"

namespace zv::services {

class ApplicationExit {
  public:
    virtual ~ApplicationExit() = default;
    virtual void exit() = 0;
};

class SchedulerExit final : public ApplicationExit {
  public:
    explicit SchedulerExit(stage::Scheduler& scheduler) : scheduler_(scheduler) {}
    void exit() override { scheduler_.requestExit(); }

  private:
    stage::Scheduler& scheduler_;
};

class RecordingExit final : public ApplicationExit {
  public:
    void exit() override { ++calls_; }
    int calls() const { return calls_; }

  private:
    int calls_ = 0;
};

}  // namespace zv::services
