#pragma once
// What the book may ask of the screen and of the player that hosts it. The hosts
// fill it in from the window or the command line; tests set it directly.

#include <cstdint>
#include <string>

namespace zv::stage {

struct Size {
    double width = 0;
    double height = 0;

    bool operator==(const Size&) const = default;
};

struct DisplayInfo {
    Size screenResolution{1920, 1080};
    Size fullScreenSize{1920, 1080};
    Size displaySize{1920, 1080};  // the window's inner size in pixels
    Size designSize;  // the area the book is designed for, in stage units; set by the book
    std::uint32_t backgroundColor = 0xFFFFFF;
    std::string playerKind = "StandAlone";
};

}  // namespace zv::stage
