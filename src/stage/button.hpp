#pragma once
// A container that answers the pointer: a click is a press and a release on the
// same button; pointer-over is the pointer entering it; a press runs at once.

#include <functional>
#include <string>
#include <utility>

#include "stage/container.hpp"
#include "stage/routine_list.hpp"

namespace zv::stage {

class Button : public Container {
public:
    using Handler = std::function<void()>;
    ObjectKind kind() const override { return ObjectKind::Button; }

    // Once per (owner, handler); never undone while the owner lives.
    void onClick(const Owner& owner, std::string handler, Handler h) {
        clicks_.add(owner, std::move(handler), std::move(h));
    }
    void onOver(const Owner& owner, std::string handler, Handler h) {
        overs_.add(owner, std::move(handler), std::move(h));
    }
    void onPress(const Owner& owner, std::string handler, Handler h) {
        presses_.add(owner, std::move(handler), std::move(h));
    }

    RoutineList<>& clickHandlers() { return clicks_; }
    RoutineList<>& overHandlers() { return overs_; }
    RoutineList<>& pressHandlers() { return presses_; }

private:
    RoutineList<> clicks_;
    RoutineList<> overs_;
    RoutineList<> presses_;
};

}  // namespace zv::stage
