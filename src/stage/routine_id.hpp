#pragma once
// The identity of a registered routine: who registered it and which routine it
// is. Registering the same identity twice has no effect.

#include <string>
#include <tuple>

namespace zv::stage {

struct RoutineId {
    const void* owner = nullptr;
    std::string routine;

    bool operator==(const RoutineId& o) const { return owner == o.owner && routine == o.routine; }
    bool operator<(const RoutineId& o) const { return std::tie(owner, routine) < std::tie(o.owner, o.routine); }
};

}  // namespace zv::stage
