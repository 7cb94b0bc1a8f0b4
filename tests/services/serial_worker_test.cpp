/*
 * Checks that a worker outlives a job that throws, and that waiting for its jobs can be bounded.
 * Counters changed by the jobs show which of them ran.
 */
#include "services/serial_worker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>

namespace zv::services {
namespace {

TEST(SerialWorker, AJobThatThrowsIsReportedAndTheNextOneRuns) {
    std::atomic<int> ran = 0;
    ::testing::internal::CaptureStderr();
    {
        // The inner scope matters: the worker's destructor lets the posted jobs finish, so the
        // counter and the captured output are settled when read.
        SerialWorker worker;
        worker.post([] { throw std::runtime_error("the disk went away"); });
        worker.post([&] { ++ran; });
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ran, 1);
    EXPECT_NE(err.find("the disk went away"), std::string::npos) << err;
}

// The exit's bound: a job that does not end is given up on, the thread left to it.
TEST(SerialWorker, FinishingWithinALimitGivesUpOnAJobThatDoesNotEnd) {
    SerialWorker worker;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> ran = 0;
    EXPECT_TRUE(worker.idle());
    worker.post([released, &ran] {
        released.wait();
        ++ran;
    });
    // Queued behind the blocked job before finishing began, so it still runs after the release and
    // brings the count to 2.
    worker.post([&] { ++ran; });
    EXPECT_FALSE(worker.idle());

    EXPECT_FALSE(worker.finishWithin(std::chrono::milliseconds(50)));
    EXPECT_FALSE(worker.post([&] { ran += 100; })) << "no more jobs once finishing began";
    release.set_value();
    // Finishing may be tried again after a limit ran out; this time the jobs can end.
    EXPECT_TRUE(worker.finishWithin(std::chrono::seconds(20)));
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(worker.idle());
}

}  // namespace
}  // namespace zv::services
