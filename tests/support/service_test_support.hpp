#pragma once
// Helpers for the service tests: a temporary folder, files in it, and pumping the
// scheduler's queue until a condition holds or a generous deadline passes.

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "stage/scheduler.hpp"

namespace zv::services::testing {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zv-services-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Held by a handler: records the thread on which the last copy is released.
struct ReleaseTracker {
    std::shared_ptr<std::thread::id> releasedOn = std::make_shared<std::thread::id>();
    struct Mark {
        std::shared_ptr<std::thread::id> out;
        ~Mark() { *out = std::this_thread::get_id(); }
    };
    std::shared_ptr<Mark> mark = std::make_shared<Mark>(Mark{releasedOn});
};

// Handles queued events until done() holds; false when the deadline passed first.
inline bool pumpUntil(stage::Scheduler& scheduler, const std::function<bool()>& done,
                      std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
    auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        scheduler.waitForEvents(std::chrono::milliseconds(20));
        scheduler.processEvents();
    }
    return true;
}

}  // namespace zv::services::testing
