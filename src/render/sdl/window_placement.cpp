/*
 * Chooses the window's size first, then centres it, all in the units of the usable area.
 */
#include "render/sdl/window_placement.hpp"

#include <algorithm>
#include <cmath>


namespace zv::render {
namespace {
constexpr double kShare = 0.85;
constexpr WindowRect kFallback{0, 0, 1230, 795};
}  // namespace

WindowRect placeWindow(const WindowRect& usable, std::optional<WindowRect> requested,
                       stage::Size design) {
    if (usable.width <= 0 || usable.height <= 0) {
        WindowRect r = requested.value_or(kFallback);
        return {usable.x, usable.y, r.width, r.height};
    }
    // Written as a negated test so that NaN is refused too.
    if (!(design.width > 0 && design.height > 0 && std::isfinite(design.width / design.height)))
        design = {static_cast<double>(kFallback.width), static_cast<double>(kFallback.height)};
    WindowRect r;
    if (requested) {
        r = *requested;
    } else {
        // The tighter side decides: 1230 by 795 on 1920 by 1040 gives 0.85 * 1.308, a window of
        // 1368 by 884.
        double scale = kShare * std::min(usable.width / design.width, usable.height / design.height);
        r.width = std::max(1, static_cast<int>(std::lround(design.width * scale)));
        r.height = std::max(1, static_cast<int>(std::lround(design.height * scale)));
    }
    // A negative margin becomes 0, which keeps the top-left corner on the area.
    r.x = usable.x + std::max(0, (usable.width - r.width) / 2);
    r.y = usable.y + std::max(0, (usable.height - r.height) / 2);
    return r;
}

}  // namespace zv::render
