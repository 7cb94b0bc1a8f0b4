#pragma once
// One background thread that runs jobs one at a time, in the order they were
// posted. The services use it so that their answers keep the order of the calls.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zv::services {

class SerialWorker {
  public:
    SerialWorker();
    ~SerialWorker();  // finish()
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // From any thread. After finish() a job is dropped and false returned.
    bool post(std::function<void()> job);

    // Runs every job posted so far to its end, then stops the thread. Idempotent;
    // not from a job.
    void finish();

    // Waits until no job of any worker is queued or running, so that every answer
    // they post is on the scheduler's queue; false when the time ran out. The
    // headless host uses it to make each run come out the same.
    static bool waitUntilAllIdle(std::chrono::milliseconds timeout);

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest exists
};

}  // namespace zv::services
