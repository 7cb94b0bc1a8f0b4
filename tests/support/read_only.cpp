/*
 * Takes write permission off a file, then tries to open it for writing before running the work.
 * All this happens on a thread of its own, so the changed file-system user ends with that thread.
 */
#include "support/read_only.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace zv::testing {

bool runWhereReadOnly(const std::filesystem::path& file, const std::function<void()>& work) {
    if (::chmod(file.c_str(), 0444) != 0 || ::chmod(file.parent_path().c_str(), 0755) != 0) {
        ADD_FAILURE() << "cannot make " << file << " read-only";
        return false;
    }
    bool ran = false;
    std::thread([&] {
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            ::setfsuid(kNobody);
            // setfsuid returns the previous id and reports no error. Asking for -1 changes
            // nothing, so its result is the id now in force.
            if (::setfsuid(static_cast<uid_t>(-1)) != static_cast<int>(kNobody)) return;
        }
        int fd = ::open(file.c_str(), O_RDWR);
        if (fd >= 0) {
            ::close(fd);
            return;
        }
        work();
        ran = true;
    }).join();
    return ran;
}

}  // namespace zv::testing
