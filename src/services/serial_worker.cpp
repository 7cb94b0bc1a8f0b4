#include "services/serial_worker.hpp"

namespace zv::services {
namespace {
// Jobs queued or running on every worker together.
struct Busy {
    std::mutex mutex;
    std::condition_variable idle;
    long jobs = 0;
};
Busy& busy() {
    static Busy b;
    return b;
}
void jobDone() {
    Busy& b = busy();
    std::lock_guard lock(b.mutex);
    if (--b.jobs == 0) b.idle.notify_all();
}
}  // namespace

bool SerialWorker::waitUntilAllIdle(std::chrono::milliseconds timeout) {
    Busy& b = busy();
    std::unique_lock lock(b.mutex);
    return b.idle.wait_for(lock, timeout, [&] { return b.jobs == 0; });
}

SerialWorker::SerialWorker() : thread_([this] { run(); }) {}

SerialWorker::~SerialWorker() {
    finish();
}

bool SerialWorker::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        jobs_.push_back(std::move(job));
        std::lock_guard count(busy().mutex);
        ++busy().jobs;
    }
    wake_.notify_one();
    return true;
}

void SerialWorker::finish() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void SerialWorker::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and everything posted has run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job();
        } catch (...) {
            // A job that throws (out of memory) loses its own answer, not the thread.
        }
        jobDone();
    }
}

}  // namespace zv::services
