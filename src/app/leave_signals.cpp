#include "app/leave_signals.hpp"

#include <csignal>

namespace zv::app {
namespace {

volatile std::sig_atomic_t received = 0;

void onLeaveSignal(int) { received = received + 1; }

}  // namespace

void catchLeaveSignals() {
    struct sigaction action {};
    action.sa_handler = onLeaveSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int leaveSignalCount() { return received; }

}  // namespace zv::app
