#pragma once
// A container that answers the pointer: a click is a press and a release on the
// same button; pointer-over is the pointer entering it; a press runs at once.
//
// Its state (up, over, down) is the stage's to set as the pointer moves. A button
// shows it through its authored state faces: children named "over" and "down", each
// visible only in its state ("over" stands in for a missing "down"). The other
// children are the up face, always shown, so a state face is drawn over it and takes
// no hits of its own; state faces keep within the up face, so the button measures
// the same in every state.

#include <functional>
#include <string>
#include <utility>

#include "stage/container.hpp"
#include "stage/routine_list.hpp"

namespace zv::stage {

enum class ButtonState { Up, Over, Down };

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

    ButtonState state() const { return state_; }
    void setState(ButtonState state);

private:
    RoutineList<> clicks_;
    RoutineList<> overs_;
    ButtonState state_ = ButtonState::Up;
    RoutineList<> presses_;
};

}  // namespace zv::stage
