#include "app/leave_signals.hpp"

#include <semaphore.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <thread>

namespace zv::app {
namespace {

volatile std::sig_atomic_t received = 0;
sem_t arrived;  // posted by the handler: sem_post is safe in a signal handler

void onLeaveSignal(int) {
    received = received + 1;
    sem_post(&arrived);
}

// Sleeps out the bound from the first signal; a process still there then is held
// where no event reaches it (a frame that does not end), and only this ends it.
void watchdog() {
    while (sem_wait(&arrived) != 0 && errno == EINTR) {
    }
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    const auto bound = kLeaveBound.count();
    until.tv_sec += static_cast<time_t>(bound / 1000);
    until.tv_nsec += static_cast<long>(bound % 1000) * 1'000'000L;
    if (until.tv_nsec >= 1'000'000'000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1'000'000'000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    static_assert(kLeaveBound == std::chrono::seconds(5), "the line below names the bound");
    static const char line[] = "zorvelan: the book did not leave within 5 s of the signal; exiting without keeping its place\n";
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, line, sizeof line - 1);
    ::_exit(1);
}

}  // namespace

void catchLeaveSignals() {
    sem_init(&arrived, 0, 0);
    std::thread(watchdog).detach();
    struct sigaction action {};
    action.sa_handler = onLeaveSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int leaveSignalCount() { return received; }

}  // namespace zv::app
