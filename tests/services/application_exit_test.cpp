/*
 * Drives a scheduler by hand to check a timed exit. One case lets a 10 ms limit run out, the other
 * exits first and shows that an hour-long limit then holds nothing up.
 */
#include "services/application_exit.hpp"

#include <gtest/gtest.h>

#include "stage/scheduler.hpp"
#include "support/pump.hpp"

namespace zv::services {
namespace {

TEST(SchedulerExit, ExitsAfterTheLimitSayingWhy) {
    stage::Scheduler scheduler;
    SchedulerExit exit(scheduler);
    exit.exitWithin(std::chrono::milliseconds(10), "the write did not answer");
    EXPECT_FALSE(scheduler.exitRequested());
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(zv::testing::pumpUntil(scheduler, [&] { return scheduler.exitRequested(); }));
    // The match is exact: one message, with the program name before it and a line end after it.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zorvelan: the write did not answer\n");
}

TEST(SchedulerExit, AnExitBeforeTheLimitEndsItsWait) {
    stage::Scheduler scheduler;
    {
        SchedulerExit exit(scheduler);
        exit.exitWithin(std::chrono::hours(1), "never said");
        exit.exit();  // would wait the hour if the limit were not cancelled
        EXPECT_TRUE(scheduler.exitRequested());
        // A limit set after the exit must not hold up the destructor either.
        exit.exitWithin(std::chrono::hours(1), "never said");
    }  // nor does going wait for it
    EXPECT_TRUE(scheduler.idle()) << "no late exit is posted";
}

}  // namespace
}  // namespace zv::services
