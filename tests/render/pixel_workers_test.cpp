#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "render/pixel_workers.hpp"

namespace zv::render {
namespace {

// Every piece runs once whatever the helpers and the pieces' number, job after
// job, and from two threads handing out jobs at once.
TEST(PixelWorkers, RunsEveryPieceOnceAndReturnsWhenAllAreDone) {
    for (int helpers : {0, 1, 3}) {
        SCOPED_TRACE(std::to_string(helpers) + " helpers");
        PixelWorkers workers(helpers);
        EXPECT_EQ(workers.threads(), helpers + 1);
        for (int count : {0, 1, 2, 7, 500}) {
            for (int job = 0; job < 20; ++job) {
                std::vector<std::atomic<int>> ran(static_cast<std::size_t>(count));
                // Pieces that take a while, so that the caller runs out of pieces
                // while helpers are still in theirs.
                workers.run(count, [&](int i) {
                    if (count == 7) std::this_thread::sleep_for(std::chrono::microseconds(100));
                    ran[static_cast<std::size_t>(i)].fetch_add(1);
                });
                int wrong = 0;
                for (const auto& r : ran) wrong += r.load() != 1;
                ASSERT_EQ(wrong, 0) << count << " pieces, job " << job;
            }
        }
        std::atomic<int> total{0};
        auto hand = [&] {
            for (int job = 0; job < 200; ++job) workers.run(16, [&](int) { total.fetch_add(1); });
        };
        std::thread other(hand);
        hand();
        other.join();
        EXPECT_EQ(total.load(), 2 * 200 * 16);
    }
}

TEST(PixelWorkers, APiecesFailureIsThrownToTheCallerOnceTheOthersAreDone) {
    PixelWorkers workers(3);
    std::atomic<int> done{0};
    EXPECT_THROW(workers.run(64,
                             [&](int i) {
                                 if (i == 5) throw std::runtime_error("piece 5");
                                 done.fetch_add(1);
                             }),
                 std::runtime_error);
    EXPECT_EQ(done.load(), 63);
    // And the helpers go on with the next job.
    std::atomic<int> next{0};
    workers.run(64, [&](int) { next.fetch_add(1); });
    EXPECT_EQ(next.load(), 64);
}

}  // namespace
}  // namespace zv::render
