#include "player/desktop_placement.hpp"

#include "player/question_player.hpp"
#include "stage/display_info.hpp"

namespace zv::player {

std::optional<Placement> monitorPlacement(double wRes, double hRes, bool external, const ContentRegion& r) {
    const double across = r.right - r.left, down = r.down - r.up;
    if (!(across > 0) || !(down > 0) || !(wRes > 0) || !(hRes > 0)) return std::nullopt;
    // Exactly 3:2 counts as narrow.
    const bool narrow = 2 * wRes <= 3 * hRes;
    const double baseWidth = narrow ? 2050 : 1325 * wRes / hRes;
    const double baseHeight = narrow ? 2050 * hRes / wRes : 1325;
    const double offset = !narrow && external ? -(664 * wRes / hRes - 1028) : 0;
    Placement p;
    p.x = -(r.left * baseWidth) / across + offset;
    p.width = baseWidth * 4500 / across;
    p.y = -(r.up * baseHeight) / down;
    p.height = baseHeight * 3000 / down;
    return p;
}

void QuestionPlayer::AdjustScreen() {
    if (MMobile == 1) return;
    PlayingMode = Type;
    const std::int32_t view = fieldInt("DirectViewV");
    const bool right = Left == 0;
    if (view == 1) {
        const auto& screen = display().screenResolution;
        wRes = screen.width;
        hRes = screen.height;
        auto p = monitorPlacement(wRes, hRes, display().playerKind == "External",
                                  {leftSide, rightSide, upSide, downSide});
        // A region with no width or height keeps what was applied last.
        if (!p) return;
        X = p->x;
        Y = p->y;
        W = p->width;
        H = p->height;
    } else if (view == 0) {
        if (Type == 1 || Type == 2 || Type == 3) {
            X = right ? XR : XL;
            Y = right ? YR : YL;
        } else if (Type == 4 || Type == 5) {
            X = fieldInt(right ? "m_XRinit" : "m_XLinit");
            Y = fieldInt(right ? "m_YRinit" : "m_YLinit");
        }
        W = fieldInt(right ? "WidthR" : "WidthL");
        H = fieldInt(right ? "HeightR" : "HeightL");
    }
    applyPlacement();
}

// Change-only, against what this placement applied last, in the order x, width, y, height.
void QuestionPlayer::applyPlacement() {
    auto apply = [](double value, double& applied, auto set) {
        if (value == applied) return;
        set(value);
        applied = value;
    };
    apply(X, Xs, [this](double v) { setX(v); });
    apply(W, Ws, [this](double v) { setWidth(v); });
    apply(Y, Ys, [this](double v) { setY(v); });
    apply(H, Hs, [this](double v) { setHeight(v); });
}

}  // namespace zv::player
