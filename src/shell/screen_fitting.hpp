#pragma once
// Places a 4500 by 3000 clip so that the region between its markers covers the part
// of the root scene that the screen shows. Shared by the navigation bar, the third
// spread and, with its own offsets, a desktop page.

#include <optional>

#include "stage/display_object.hpp"

namespace zv::shell {

struct FitMarkers {
    double leftShow = 0, rightShow = 0;    // screens less than twice as wide as high
    double leftShowK = 0, rightShowK = 0;  // screens at least twice as wide as high
    double upShow = 0, downShow = 0;
};

struct FitResult {
    int left = 0, right = 0, up = 0, down = 0;  // the markers used, cut to whole numbers
    double x = 0, y = 0, width = 0, height = 0;
    // False when a marker pair coincides: nothing can be fitted then.
    bool usable = false;
};

// Steps 1 to 8 of the fitting: the screen's width and height enter only as a ratio.
FitResult computeFit(double screenWidth, double screenHeight, const FitMarkers& markers);

// The fitting with its change-only apply: each of x, y, width and height is set only
// when it differs from the value this fitter applied last (unset at first).
class ScreenFitter {
public:
    void adjust(stage::DisplayObject& clip, double screenWidth, double screenHeight, const FitMarkers& markers);
    // The third spread forgets its last height at every show, so the height goes again.
    void forgetHeight() { appliedHeight_ = 0; }
    const FitResult& last() const { return last_; }

private:
    FitResult last_;
    std::optional<double> appliedX_, appliedY_, appliedWidth_, appliedHeight_;
};

}  // namespace zv::shell
