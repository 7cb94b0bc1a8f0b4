#pragma once
// Starts a program the way a user's shell would, without one, so that signals and
// resource limits reach it, and waits for it within a bound.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv::testing {

struct ChildOptions {
    std::filesystem::path out = "/dev/null", err = "/dev/null";  // where it prints
    // Run as the user "nobody", so that file modes hold also when the tests run as
    // root; only root can do that.
    bool asNobody = false;
};

// The process id; fails the test and answers -1 when it cannot start.
pid_t startChild(const std::vector<std::string>& args, const ChildOptions& options = {});

struct ChildEnd {
    bool exited = false;  // by itself: `status` is its exit status
    int status = -1;
    int signal = 0;  // the signal that ended it
};

// Its end; a child still running after `limit` is killed (SIGKILL) and answers
// nothing.
std::optional<ChildEnd> waitForChild(pid_t pid, std::chrono::milliseconds limit);

// Whether the user "nobody" may run `program` (its folders must let it in).
bool nobodyCanRun(const std::filesystem::path& program);

}  // namespace zv::testing
