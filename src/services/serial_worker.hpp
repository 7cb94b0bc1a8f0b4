#pragma once
// One background thread that runs jobs one at a time, in the order they were
// posted. The services use it so that their answers keep the order of the calls.
//
// A job answers its own failures: the services catch what their work throws and
// post it as a failed answer. An exception that still escapes a job is reported on
// stderr, and the worker goes on with the next job.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zv::services {

class SerialWorker {
  public:
    // `name` says in messages whose work it runs ("the progress store").
    explicit SerialWorker(std::string name = "a background job");
    ~SerialWorker();  // finish()
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // From any thread. False, with the job dropped on the caller's thread, once the
    // worker has begun to finish; the caller answers it as a failure.
    bool post(std::function<void()> job);

    // Nothing queued and nothing running: every answer that the jobs posted is on
    // the scheduler's queue.
    bool idle() const;

    // Runs every job posted so far to its end, then stops the thread. Idempotent;
    // not from a job.
    void finish();

    // finish() that waits at most `limit`: takes no more jobs, and when the ones
    // posted end in time, stops the thread and answers true. False when a job is
    // still running: the thread goes on, so the owner must not be destroyed (that
    // would wait for it); the exit ends the process instead.
    bool finishWithin(std::chrono::milliseconds limit);

    // Waits until no job of any worker is queued or running, so that every answer
    // they post is on the scheduler's queue; false when the time ran out. The
    // headless host uses it to make each run come out the same.
    static bool waitUntilAllIdle(std::chrono::milliseconds timeout);

    // After a wait ran out: the workers with work still queued or running are no
    // longer waited for, now or later, so that one file that does not answer costs
    // one wait and not one a tick. Their names, each given once.
    static std::vector<std::string> stopWaitingForBusy();

  private:
    void run();

    const std::string name_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<std::function<void()>> jobs_;
    std::size_t unfinished_ = 0;  // queued or running
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest exists
};

}  // namespace zv::services
