#pragma once
// Where the window opens: on the screen's usable area (the screen less its panels),
// so that a small screen gets the whole window and its title bar.

#include <optional>

#include "stage/display_info.hpp"

namespace zv::render {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Without `requested`, the proportions of `design` (none: 1230 by 795) as large as
// fit in 85 % of the usable area, which leaves room for the title bar. The window is
// centred on the area; one larger than the area keeps its top-left corner on it. An
// empty area gives the requested size, else 1230 by 795, at the area's corner.
WindowRect placeWindow(const WindowRect& usable, std::optional<WindowRect> requested,
                       stage::Size design);

}  // namespace zv::render
