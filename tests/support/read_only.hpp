#pragma once
// A file that the code under test can only read, also when the tests run as root.

#include <filesystem>
#include <functional>

namespace zv::testing {

// Makes `file` read-only (mode 0444, its folder 0755) and runs `work` on a thread
// whose file-system user may not write it. Root may write any file, so there the
// thread takes another user's file rights (setfsuid), which the threads it starts,
// such as a store's worker, keep. False, with `work` not run, when the file can be
// written all the same: the caller skips.
bool runWhereReadOnly(const std::filesystem::path& file, const std::function<void()>& work);

}  // namespace zv::testing
