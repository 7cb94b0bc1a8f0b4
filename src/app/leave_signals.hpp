#pragma once
// SIGTERM and SIGINT ask the book to leave, as closing its window does, so that
// the learner's place is kept; they no longer end the process on the spot.

namespace zv::app {

void catchLeaveSignals();
// How many of them have arrived since they were caught.
int leaveSignalCount();

}  // namespace zv::app
