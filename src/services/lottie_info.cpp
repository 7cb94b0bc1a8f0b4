#include "services/lottie_info.hpp"

#include <rlottie.h>

#include <cmath>
#include <limits>
#include <string>

namespace zv::services {

std::optional<LottieInfo> readLottieInfo(std::string_view json, const LottieWorkCheck& exceeded) {
    if (!exceeded) return std::nullopt;
    // The renderer plays the text with the same library, so what passes here plays.
    // No cache: every load of the controller's folder is read afresh.
    auto animation = rlottie::Animation::loadFromData(std::string(json), std::string(), std::string(),
                                                      /*cachePolicy=*/false);
    if (!animation) return std::nullopt;
    std::size_t width = 0, height = 0;
    animation->size(width, height);
    const double frameRate = animation->frameRate();
    const double frames = static_cast<double>(animation->totalFrame());
    // rlottie keeps a size as an int: a negative one ("w": -10) comes back wrapped, near 2^64.
    constexpr std::size_t kLargestSide = std::numeric_limits<int>::max();
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide ||
        !std::isfinite(frameRate) || frameRate <= 0 || !(frames > 0))
        return std::nullopt;
    if (!exceeded(json).empty()) return std::nullopt;
    return LottieInfo{static_cast<double>(width), static_cast<double>(height), frameRate, frames};
}

}  // namespace zv::services
