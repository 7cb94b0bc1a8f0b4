#pragma once
// zorvelan-ctl: the controller of the desktop edition. It writes whole command
// records into the book's command file and reads the book's status line back.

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
    // An environment variable; nothing when unset.
    std::function<std::optional<std::string>(const char* name)> environment;
    std::function<void(std::chrono::milliseconds)> sleep;
};

// Exit status: 0 done, 1 the work failed (with one line on `err`), 2 a bad command line.
int runController(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const System& system);

std::string helpText();

}  // namespace zv::ctl
