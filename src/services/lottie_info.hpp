#pragma once
// What the stage needs to know of a Lottie animation before the renderer plays
// it. A text is taken as Lottie when it is a JSON object whose "w", "h", "fr", "ip"
// and "op" are finite numbers with a positive size and frame rate and "op" after
// "ip"; anything else is refused.

#include <optional>
#include <string_view>

namespace zv::services {

struct LottieInfo {
    double width = 0;
    double height = 0;
    double frameRate = 0;
    double inPoint = 0;
    double outPoint = 0;
    double frames() const { return outPoint - inPoint; }
};

std::optional<LottieInfo> readLottieInfo(std::string_view json);

}  // namespace zv::services
