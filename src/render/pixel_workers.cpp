#include "render/pixel_workers.hpp"

#include <algorithm>
#include <chrono>

#include <signal.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zv::render {
namespace {

void relax() {
#if defined(__x86_64__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// A frame's glows come one after another, a stroke or two apart: a helper that
// has just finished looks for the next job this long before it sleeps, so that
// it is awake for it.
constexpr auto kWatch = std::chrono::microseconds(300);

}  // namespace

int PixelWorkers::defaultHelpers() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0, kMostHelpers);
}

PixelWorkers& PixelWorkers::shared() {
    static PixelWorkers workers(defaultHelpers());
    return workers;
}

PixelWorkers::PixelWorkers(int helpers) {
    start(helpers);
}

PixelWorkers::~PixelWorkers() {
    stop();
}

void PixelWorkers::restart(int helpers) {
    stop();
    start(helpers);
}

void PixelWorkers::start(int helpers) {
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    // Helpers take no signals: those are the book's thread's to answer. They
    // inherit the mask in force when they start.
    sigset_t all, before;
    sigfillset(&all);
    const bool masked = pthread_sigmask(SIG_SETMASK, &all, &before) == 0;
    // A system that cannot start another thread leaves the work to fewer.
    for (int i = 0; i < helpers; ++i) try {
            helpers_.emplace_back([this] { helperLoop(); });
        } catch (const std::system_error&) {
            break;
        }
    if (masked) pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void PixelWorkers::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_) t.join();
    helpers_.clear();
}

void PixelWorkers::take(Job& job) {
    for (int i; (i = job.next.fetch_add(1, std::memory_order_relaxed)) < job.count;) {
        try {
            job.call(job.piece, i);
        } catch (...) {
            std::lock_guard lock(job.failed);
            if (!job.failure) job.failure = std::current_exception();
        }
    }
}

void PixelWorkers::runPieces(int count, void (*call)(void*, int), void* piece) {
    if (count <= 0) return;
    Job job{call, piece, count};
    // One job at a time: a second thread drawing meanwhile does its own pieces.
    std::unique_lock alone(running_, std::try_to_lock);
    if (helpers_.empty() || count == 1 || !alone.owns_lock()) {
        take(job);
    } else {
        {
            std::lock_guard lock(mutex_);
            job_ = &job;
            posted_.fetch_add(1, std::memory_order_release);
        }
        wake_.notify_all();
        take(job);
        // No helper takes the job from here on; every piece that the caller did not
        // take is with one of those that have it, until it leaves the job.
        {
            std::lock_guard lock(mutex_);
            job_ = nullptr;
        }
        while (working_.load(std::memory_order_acquire) != 0) relax();
    }
    if (job.failure) std::rethrow_exception(job.failure);
}

void PixelWorkers::helperLoop() {
    std::uint64_t seen = posted_.load(std::memory_order_acquire);
    for (;;) {
        const auto until = std::chrono::steady_clock::now() + kWatch;
        while (posted_.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < until)
            for (int i = 0; i < 64; ++i) relax();
        Job* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || posted_.load(std::memory_order_relaxed) != seen; });
            if (stopping_) return;
            seen = posted_.load(std::memory_order_relaxed);
            job = job_;
            if (job == nullptr) continue;
            working_.fetch_add(1, std::memory_order_relaxed);
        }
        take(*job);
        working_.fetch_sub(1, std::memory_order_release);
    }
}

}  // namespace zv::render
