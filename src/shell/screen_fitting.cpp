/*
 * Turns a screen size and marker positions into a clip's place and size, and sets on the clip only
 * what changed. computeFit is plain arithmetic on its arguments; adjust keeps its result as the
 * last one even when it is unusable, and then leaves the clip alone.
 */
#include "shell/screen_fitting.hpp"

#include <cmath>

namespace zv::shell {
namespace {
constexpr double kContentWidth = 4500;
constexpr double kContentHeight = 3000;

// Compares with the value last applied here, not with the clip's own, so a change made elsewhere
// stays until the computed value moves.
void applyIfChanged(std::optional<double>& applied, double value, auto&& set) {
    if (!applied || *applied != value) {
        set(value);
        applied = value;
    }
}
}  // namespace

FitResult computeFit(double wRes, double hRes, const FitMarkers& m) {
    FitResult r;
    bool useK = !(wRes < 2 * hRes);
    r.left = static_cast<int>(std::trunc(useK ? m.leftShowK : m.leftShow));
    r.right = static_cast<int>(std::trunc(useK ? m.rightShowK : m.rightShow));
    r.up = static_cast<int>(std::trunc(m.upShow));
    r.down = static_cast<int>(std::trunc(m.downShow));
    if (r.right == r.left || r.down == r.up || !(wRes > 0) || !(hRes > 0)) return r;

    bool narrow = wRes * 2 <= hRes * 3;
    double baseW = narrow ? 2050 : 1325 * wRes / hRes;
    double baseH = narrow ? 2050 * hRes / wRes : 1325;
    double spanX = r.right - r.left, spanY = r.down - r.up;
    // Scales the whole clip so that the marker span measures baseW: on a narrow screen with
    // markers at 100 and 4200 the width is 2050 * 4500 / 4100 = 2250, and x is -50, which brings
    // the left marker to 0.
    r.width = baseW * kContentWidth / spanX;
    r.height = baseH * kContentHeight / spanY;
    double offsetX = narrow ? 0 : -(664 * wRes / hRes - 1028);
    double offsetY = narrow ? -(1016 * hRes / wRes - 657) : 0;
    r.x = -(r.left * baseW) / spanX + offsetX;
    r.y = -(r.up * baseH) / spanY + offsetY;
    r.usable = true;
    return r;
}

void ScreenFitter::adjust(stage::DisplayObject& clip, double wRes, double hRes, const FitMarkers& markers) {
    last_ = computeFit(wRes, hRes, markers);
    if (!last_.usable) return;
    applyIfChanged(appliedX_, last_.x, [&](double v) { clip.setX(v); });
    applyIfChanged(appliedY_, last_.y, [&](double v) { clip.setY(v); });
    applyIfChanged(appliedWidth_, last_.width, [&](double v) { clip.setWidth(v); });
    applyIfChanged(appliedHeight_, last_.height, [&](double v) { clip.setHeight(v); });
}

}  // namespace zv::shell
