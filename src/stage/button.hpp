#pragma once
// A container that answers the pointer: a click is a press and a release on the
// same button; pointer-over is the pointer entering it.

#include <functional>
#include <utility>
#include <vector>

#include "stage/container.hpp"
#include "stage/routine_id.hpp"

namespace zv::stage {

class Button : public Container {
public:
    using Handler = std::function<void()>;
    ObjectKind kind() const override { return ObjectKind::Button; }

    // Once per identity; never undone.
    void onClick(RoutineId id, Handler h) { add(clicks_, std::move(id), std::move(h)); }
    void onOver(RoutineId id, Handler h) { add(overs_, std::move(id), std::move(h)); }

    const std::vector<std::pair<RoutineId, Handler>>& clickHandlers() const { return clicks_; }
    const std::vector<std::pair<RoutineId, Handler>>& overHandlers() const { return overs_; }

private:
    static void add(std::vector<std::pair<RoutineId, Handler>>& list, RoutineId id, Handler h) {
        for (auto& [k, v] : list)
            if (k == id) return;
        list.emplace_back(std::move(id), std::move(h));
    }
    std::vector<std::pair<RoutineId, Handler>> clicks_;
    std::vector<std::pair<RoutineId, Handler>> overs_;
};

}  // namespace zv::stage
