#pragma once
// Helper threads for the renderer's per-pixel work: a glow's rows, a picture's
// boxes. A call hands out independent pieces and returns once every piece is
// done, so the work stays inside the one drawing call that asked for it; the
// book's events and drawing stay on their one thread. The caller takes pieces
// too, so it only ever waits for pieces already under way.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace zv::render {

class PixelWorkers {
  public:
    // The renderer's, with defaultHelpers().
    static PixelWorkers& shared();
    // A helper for each core past the first, up to kMostHelpers.
    static int defaultHelpers();

    explicit PixelWorkers(int helpers);
    ~PixelWorkers();
    PixelWorkers(const PixelWorkers&) = delete;
    PixelWorkers& operator=(const PixelWorkers&) = delete;

    // Threads that take pieces: the helpers and the caller.
    int threads() const { return static_cast<int>(helpers_.size()) + 1; }

    // Calls piece(i) for every i in [0, count), each once, on any of the threads,
    // and returns when all have returned. A piece's exception is thrown here, once
    // the others are done.
    template <class Piece>
    void run(int count, Piece&& piece) {
        runPieces(count, [](void* p, int i) { (*static_cast<std::remove_reference_t<Piece>*>(p))(i); },
                  &piece);
    }

    // For tests: stops the helpers and starts `helpers` new ones (0: the caller
    // does every piece).
    void restart(int helpers);

    static constexpr int kMostHelpers = 3;

  private:
    struct Job {
        Job(void (*c)(void*, int), void* p, int n) : call(c), piece(p), count(n) {}
        void (*call)(void*, int);
        void* piece;
        int count;
        std::atomic<int> next{0};
        std::mutex failed;
        std::exception_ptr failure;
    };
    void runPieces(int count, void (*call)(void*, int), void* piece);
    static void take(Job& job);
    void helperLoop();
    void start(int helpers);
    void stop();

    std::mutex running_;  // held by the caller whose job the helpers have
    std::mutex mutex_;
    std::condition_variable wake_;
    Job* job_ = nullptr;                    // under mutex_
    std::atomic<std::uint64_t> posted_{0};  // how many jobs were handed out
    std::atomic<int> working_{0};           // helpers inside a job
    bool stopping_ = false;                 // under mutex_
    std::vector<std::thread> helpers_;
};

}  // namespace zv::render
