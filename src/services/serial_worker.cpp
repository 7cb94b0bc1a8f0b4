/*
 * Runs posted jobs one after another on a thread per worker, and counts the unfinished ones twice:
 * in the worker's own unfinished_ and in one tally shared by the whole process. post() raises both
 * counts and wakes run(), which takes a job, runs it with no lock held and then lowers both.
 * finish() sets stopping_ and joins, while finishWithin() joins only once the worker has drained.
 * Where both mutexes are held, the worker's is taken first.
 */
#include "services/serial_worker.hpp"

#include <exception>
#include <iostream>
#include <map>
#include <set>

namespace zv::services {
namespace {
// Jobs queued or running on the workers that are waited for, together and by worker.
struct Busy {
    std::mutex mutex;
    std::condition_variable idle;
    long jobs = 0;
    std::map<const SerialWorker*, long> byWorker;
    std::set<const SerialWorker*> overdue;
};
Busy& busy() {
    static Busy b;
    return b;
}
void jobPosted(const SerialWorker* w) {
    Busy& b = busy();
    std::lock_guard lock(b.mutex);
    if (b.overdue.count(w)) return;
    ++b.jobs;
    ++b.byWorker[w];
}
void jobDone(const SerialWorker* w) {
    Busy& b = busy();
    std::lock_guard lock(b.mutex);
    // An overdue worker's whole count has already left the total. If it had 2 jobs and the total
    // is now 0, counting their late ends would bring it to -2.
    if (b.overdue.count(w)) return;
    --b.byWorker[w];
    if (--b.jobs == 0) b.idle.notify_all();
}
}  // namespace

bool SerialWorker::waitUntilAllIdle(std::chrono::milliseconds timeout) {
    Busy& b = busy();
    std::unique_lock lock(b.mutex);
    return b.idle.wait_for(lock, timeout, [&] { return b.jobs == 0; });
}

std::vector<std::string> SerialWorker::stopWaitingForBusy() {
    Busy& b = busy();
    std::lock_guard lock(b.mutex);
    std::vector<std::string> names;
    for (auto it = b.byWorker.begin(); it != b.byWorker.end();) {
        if (it->second <= 0) {
            ++it;
            continue;
        }
        b.jobs -= it->second;
        b.overdue.insert(it->first);
        names.push_back(it->first->name_);
        it = b.byWorker.erase(it);
    }
    if (b.jobs == 0) b.idle.notify_all();
    return names;
}

SerialWorker::SerialWorker(std::string name) : name_(std::move(name)), thread_([this] { run(); }) {}

SerialWorker::~SerialWorker() {
    // The join comes first: a job that ends later would reach jobDone(), whose byWorker[w] would
    // put back an entry for a worker that is gone.
    finish();
    // Another worker may come to live at this address.
    Busy& b = busy();
    std::lock_guard lock(b.mutex);
    b.byWorker.erase(this);
    b.overdue.erase(this);
}

bool SerialWorker::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        jobs_.push_back(std::move(job));
        ++unfinished_;
        // Counted before mutex_ is released: run() cannot take the job until then, so its
        // jobDone() never comes ahead of this.
        jobPosted(this);
    }
    wake_.notify_one();
    return true;
}

bool SerialWorker::idle() const {
    std::lock_guard lock(mutex_);
    return unfinished_ == 0;
}

void SerialWorker::finish() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

bool SerialWorker::finishWithin(std::chrono::milliseconds limit) {
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        wake_.notify_one();
        // On a timeout stopping_ stays set: later posts are refused while the queued jobs still
        // run, and the call can be repeated.
        if (!drained_.wait_for(lock, limit, [this] { return unfinished_ == 0; })) return false;
    }
    finish();  // every job has ended: the join is immediate
    return true;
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
        } catch (const std::exception& e) {
            std::cerr << "zorvelan: a background job failed: " << e.what() << "\n";
        } catch (...) {
            std::cerr << "zorvelan: a background job failed\n";
        }
        job = nullptr;  // released before the job counts as done
        {
            std::lock_guard lock(mutex_);
            if (--unfinished_ == 0) drained_.notify_all();
        }
        jobDone(this);
    }
}

}  // namespace zv::services
