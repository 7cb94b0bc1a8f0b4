#pragma once
// Desktop placement. The monitor view stretches the page's content region over the
// part of the design area that the screen shows (each axis on its own); the device
// view puts the page where the controller says, or at its own start position, with
// its own size. A page's natural size is 4500 by 3000.

#include <optional>

namespace zv::player {

struct ContentRegion {
    double left = 0, right = 0, up = 0, down = 0;
};

struct Placement {
    double x = 0, y = 0, width = 0, height = 0;
};

// The monitor view for a screen resolution; nothing for a region without positive
// width and height, which has no placement. `external`: the player kind is "External".
std::optional<Placement> monitorPlacement(double wRes, double hRes, bool external, const ContentRegion& region);

}  // namespace zv::player
