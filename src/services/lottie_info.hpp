#pragma once
// What the stage needs to know of a Lottie animation before the renderer plays
// it. A text is taken as Lottie when rlottie reads it as an animation with a
// positive size (each side within an int), a positive finite frame rate and at
// least one frame ("op" after "ip"), and its declared work keeps within the
// bounds that the check given names; anything else is refused.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zv::services {

struct LottieInfo {
    double width = 0;
    double height = 0;
    double frameRate = 0;
    double frameCount = 0;
    double frames() const { return frameCount; }
};

// Names the bound that a text's declared work exceeds, or is empty when it keeps
// within every one. The book's reader of JSON gives it (book/overlay_bounds.hpp).
using LottieWorkCheck = std::function<std::string(std::string_view json)>;

// Without a check, nothing is taken: an outside file's work is never left unbounded.
std::optional<LottieInfo> readLottieInfo(std::string_view json, const LottieWorkCheck& exceeded);

}  // namespace zv::services
