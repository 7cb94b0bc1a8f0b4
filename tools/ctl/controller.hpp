#pragma once
// zorvelan-ctl: the controller of the desktop edition. It writes whole command
// records into the book's command file and reads the book's status line back. It
// writes and reads by the book's own tables of the record and of the status line,
// and finds the command file where the book does.

#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zv::ctl {

// What the program takes from its system, so that tests can stand in for it.
struct System {
    // The system clipboard's text; nothing, with `error` set, when it cannot be read.
    std::function<std::optional<std::string>(std::string& error)> readClipboard;
    std::function<void(std::chrono::milliseconds)> sleep;
    std::function<std::chrono::system_clock::time_point()> now;
};

// Exit status: 0 done; 1 the work failed, or the book did not take a command it
// could be watched taking (one line on `err`); 2 a bad command line.
int runController(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const System& system);

// The stamp a command is sent under: one the book has not run last. With the
// book's echo known, past both it and the stamp in the file; else past the file's
// and no lower than a count of tenths of seconds since 2026, which no earlier send
// of this run of the book can have passed. Whole 32-bit, so the book reads it as
// written.
long long nextStamp(long long inFile, std::optional<long long> echo, std::chrono::system_clock::time_point now);

}  // namespace zv::ctl
