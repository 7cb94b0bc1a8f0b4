/*
 * Records the pointer state and shows or hides the matching faces.
 */
#include "stage/button.hpp"

namespace zv::stage {

void Button::setState(ButtonState state) {
    state_ = state;
    const bool hasDown = childByName("down") != nullptr;
    for (const auto& child : children()) {
        // Other names are left alone; a button lacking both faces only changes its stored state.
        if (child->name() == "over")
            child->setVisible(state == ButtonState::Over || (state == ButtonState::Down && !hasDown));
        else if (child->name() == "down")
            child->setVisible(state == ButtonState::Down);
    }
}

}  // namespace zv::stage
