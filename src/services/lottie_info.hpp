#pragma once
// What the stage needs to know of a Lottie animation before the renderer plays
// it. A text is taken as Lottie when rlottie reads it as an animation with a
// positive size (each side within an int), a positive finite frame rate and at
// least one frame ("op" after "ip"), and its declared work keeps within the
// bounds of lottie_bounds.hpp; anything else is refused.

#include <optional>
#include <string_view>

namespace zv::services {

struct LottieInfo {
    double width = 0;
    double height = 0;
    double frameRate = 0;
    double frameCount = 0;
    double frames() const { return frameCount; }
};

std::optional<LottieInfo> readLottieInfo(std::string_view json);

}  // namespace zv::services
