/*
 * Works out the phone fit as plain numbers, then applies it to the page. fitToPhone touches no
 * page object: it truncates the markers, picks the layout, widens the region at most once, and
 * derives scale, position, buttons and track from the region that results. AdjustMobileScreen
 * feeds it the placed markers and the display sizes, then copies the result into the page's
 * fields, its transform and its placed controls.
 */
#include "player/phone_fitting.hpp"

#include <algorithm>
#include <cmath>

#include "player/question_player.hpp"
#include "stage/numbers.hpp"
#include "stage/stage.hpp"

namespace zv::player {
namespace {

// Half of what the region lacks, along one axis, to reach the screen's proportions. A 1920 by 1080
// screen and a 1000 by 720 region give, when wide, (1280 - 1000) / 2 = 140.
std::int32_t marginOf(const PhoneScreen& s, bool wide, double w, double h) {
    double m = wide ? (h * s.screenWidth / s.screenHeight - w) * 0.5 : (w * s.screenHeight / s.screenWidth - h) * 0.5;
    return stage::toInt32(m);
}

}  // namespace

PhoneFit fitToPhone(const PhoneScreen& s, double leftX, double rightX, double upY, double downY, bool menu) {
    PhoneFit f;
    const double l0 = std::trunc(leftX), r0 = std::trunc(rightX), u0 = std::trunc(upY), d0 = std::trunc(downY);
    // The comparisons are negated so that a NaN marker or screen size also ends in the unusable
    // default.
    if (!(r0 - l0 > 0) || !(d0 - u0 > 0) || !(s.screenWidth > 0) || !(s.screenHeight > 0)) return f;
    f.usable = true;
    f.left = l0;
    f.right = r0;
    f.up = u0;
    f.down = d0;
    // Equal proportions take the wide layout.
    f.wide = s.screenWidth * s.displayHeight >= s.screenHeight * s.displayWidth;
    if (!menu) {
        f.firstMargin = marginOf(s, f.wide, r0 - l0, d0 - u0);
        if (f.firstMargin < 40) {
            // Once, from the markers; the margin is not tested again.
            f.widening = 40 - f.firstMargin;
            f.left = l0 - f.widening;
            f.right = r0 + f.widening;
            f.up = u0 - f.widening;
            f.down = d0 + f.widening;
        }
    }
    const double w = f.right - f.left, h = f.down - f.up;
    f.scale = std::min(s.displayWidth / w, s.displayHeight / h);
    // The region's left edge is not the page's origin, so its scaled offset is taken off again.
    // With a display 1000 wide, w = 500, scale 1.5 and left = 100, x is 125 - 150 = -25, which
    // puts the region's edge at 125.
    f.x = (s.displayWidth - w * f.scale) / 2 - f.left * f.scale;
    f.y = (s.displayHeight - h * f.scale) / 2 - f.up * f.scale;
    if (menu) return f;

    f.laidOut = true;
    f.margin = marginOf(s, f.wide, w, h);
    // c is how far the controls reach out and k how thick the buttons are. A margin of 140 gives c
    // = 90 and k = 62, so the column spans left - 90 to left - 28 and the row down + 28 to down +
    // 90.
    const double c = std::min<double>(f.margin, 90);
    const double k = std::max<double>(std::min<double>(f.margin, 62), 20);
    static constexpr double column[] = {0.017, 0.217, 0.417, 0.617, 0.817};
    static constexpr double row[] = {0.029, 0.229, 0.429, 0.629, 0.829};
    for (int i = 0; i < 5; ++i) {
        f.buttons[i] = f.wide ? stage::Rect::of(f.left - c, f.up + column[i] * h, k, 0.17 * h)
                              : stage::Rect::of(f.left + row[i] * w, f.down - k + c, 0.14 * w, k);
    }
    f.track = f.wide ? stage::Rect::of(f.right - 10 + c, f.up + 0.1 * h, 10, 0.8 * h)
                     : stage::Rect::of(f.left + 0.2 * w, f.up - c, 0.6 * w, 10);
    return f;
}

void QuestionPlayer::AdjustMobileScreen() {
    const bool menu = stage::firstLetterIs(fieldText("SoalJavab"), 'D');
    const auto& screen = display().screenResolution;
    PhoneFit f = fitToPhone({screen.width, screen.height, display().designSize.width, display().designSize.height},
                            placed("LeftSideMobile")->x(), placed("RightSideMobile")->x(),
                            placed("UpSideMobile")->y(), placed("DownSideMobile")->y(), menu);
    // Markers out of order: the page stays where it stands.
    if (!f.usable) return;
    leftSide = f.left;
    rightSide = f.right;
    upSide = f.up;
    downSide = f.down;
    setScaleX(f.scale);
    setScaleY(f.scale);
    setX(f.x);
    setY(f.y);
    // A spread menu stops here, with hashie, m_width and the controls untouched.
    if (!f.laidOut) return;
    hashie = f.margin;
    if (f.wide) setFieldText("m_width", stage::numberToText(hashie));
    const char* buttons[] = {"b_PreviousSentense", "b_NextSentense", "b_Play", "b_Pause", "b_Stop"};
    auto lay = [this](const char* name, const stage::Rect& r) {
        stage::ObjectPtr o = placed(name);
        o->setWidth(r.width);
        o->setHeight(r.height);
        o->setX(r.x);
        o->setY(r.y);
    };
    for (int i = 0; i < 5; ++i) lay(buttons[i], f.buttons[i]);
    lay("SliderMobile", f.track);
}

}  // namespace zv::player
