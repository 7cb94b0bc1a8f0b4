#pragma once
// A failure of a stage operation (a bad index, a name that was never placed, an
// unknown art symbol). Callers may catch it; otherwise the failure boundary around
// the running routine ends that run.

#include <stdexcept>
#include <string>

namespace zv::stage {

class StageError : public std::runtime_error {
public:
    explicit StageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace zv::stage
