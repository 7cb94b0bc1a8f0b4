/*
 * Runs a program through fork and exec with its output sent to files and its input empty, then
 * polls for its end until a deadline. A process id from startChild has to be passed to
 * waitForChild, which collects the child; nobodyCanRun uses the two together to try a program out.
 */
#include "support/child_process.hpp"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace zv::testing {
namespace {
constexpr uid_t kNobody = 65534;
}  // namespace

pid_t startChild(const std::vector<std::string>& args, const ChildOptions& options) {
    if (options.asNobody && ::geteuid() != 0) {
        ADD_FAILURE() << "only root can run a program as nobody";
        return -1;
    }
    // execve wants writable strings, so argv points into this copy. It is all built before the
    // fork, because allocating memory in the child is not safe if another thread held the
    // allocator's lock.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = options.out.string(), err = options.err.string();
    pid_t pid = ::fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // The copies made by dup2 do not inherit close-on-exec, so only descriptors 0, 1 and 2
        // stay open in the program. A failed setup ends with status 127, as a shell reports a
        // command it cannot run.
        if (o < 0 || e < 0 || in < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(127);
        // The groups must change first, since setuid gives up the right to change them. The output
        // files are already open, so nobody needs no access to them.
        if (options.asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(127);
        // A test that dies leaves no program of its own behind (set after the change
        // of user, which clears it).
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) ::_exit(127);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    if (pid < 0) ADD_FAILURE() << "cannot start " << args.front();
    return pid;
}

std::optional<ChildEnd> waitForChild(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int raw = 0;
    while (::waitpid(pid, &raw, WNOHANG) == 0) {
        // After the kill, the blocking wait collects the child, so that no zombie remains.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ChildEnd end;
    end.exited = WIFEXITED(raw);
    if (end.exited) end.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) end.signal = WTERMSIG(raw);
    return end;
}

bool nobodyCanRun(const std::filesystem::path& program) {
    // Answers before startChild is called, which would otherwise record a test failure.
    if (::geteuid() != 0) return false;
    pid_t pid = startChild({program.string(), "--version"}, {.asNobody = true});
    auto end = pid > 0 ? waitForChild(pid, std::chrono::seconds(20)) : std::nullopt;
    return end && end->exited && end->status == 0;
}

}  // namespace zv::testing
