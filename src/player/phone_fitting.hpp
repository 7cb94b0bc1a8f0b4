#pragma once
// Phone fitting: the page's content region, widened when the screen leaves less
// than 40 units of margin around it, is scaled uniformly to fit the display and
// centred on it; on a question page the transport buttons and the mobile track are
// laid out just outside the region: a column at its left and an upright track at its
// right on screens relatively wider than the display (wide layout), else a row
// below it and a track above it (tall layout). A spread menu gets the scale and the
// centring only.

#include <array>
#include <cstdint>

#include "stage/geometry.hpp"

namespace zv::player {

struct PhoneScreen {
    double screenWidth = 0, screenHeight = 0;    // pixels
    double displayWidth = 0, displayHeight = 0;  // the design area, in units
};

struct PhoneFit {
    bool usable = false;  // false: a region or a screen without width or height
    bool wide = false;
    std::int32_t firstMargin = 0;
    std::int32_t widening = 0;           // e, 0 when the region was not widened
    double left = 0, right = 0, up = 0, down = 0;  // the region, whole numbers
    double scale = 1, x = 0, y = 0;      // the page's
    std::int32_t margin = 0;             // hashie; 0 on a spread menu
    bool laidOut = false;                // the buttons and the track (question pages only)
    std::array<stage::Rect, 5> buttons;  // previous, next, play, pause, stop
    stage::Rect track;
};

// From the x of LeftSideMobile and RightSideMobile and the y of UpSideMobile and
// DownSideMobile, as placed.
PhoneFit fitToPhone(const PhoneScreen& screen, double leftX, double rightX, double upY, double downY, bool menu);

}  // namespace zv::player
