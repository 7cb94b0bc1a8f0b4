#pragma once
// SIGTERM and SIGINT ask the book to leave, as closing its window does, so that
// the learner's place is kept; they no longer end the process on the spot. The
// process ends within kLeaveBound of the first of them whatever it is doing: a
// book held inside one frame's drawing is ended by a watchdog thread, with one
// line on stderr.

#include <chrono>

namespace zv::app {

inline constexpr std::chrono::milliseconds kLeaveBound{5000};

void catchLeaveSignals();
// How many of them have arrived since they were caught.
int leaveSignalCount();

}  // namespace zv::app
