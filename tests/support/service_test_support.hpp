#pragma once
// Helpers for the service tests.

#include <memory>
#include <thread>

namespace zv::services::testing {

// Held by a handler: records the thread on which the last copy is released.
struct ReleaseTracker {
    std::shared_ptr<std::thread::id> releasedOn = std::make_shared<std::thread::id>();
    struct Mark {
        std::shared_ptr<std::thread::id> out;
        ~Mark() { *out = std::this_thread::get_id(); }
    };
    std::shared_ptr<Mark> mark = std::make_shared<Mark>(Mark{releasedOn});
};

}  // namespace zv::services::testing
