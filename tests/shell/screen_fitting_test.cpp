#include "shell/screen_fitting.hpp"

#include <gtest/gtest.h>

#include "stage/container.hpp"

namespace zv::shell {
namespace {

constexpr FitMarkers kCorners{0, 4500, 0, 4500, 0, 3000};
constexpr FitMarkers kBook{300, 4200, 500, 4000, 150, 2850};

struct Case {
    double w, h;
    FitMarkers markers;
    double width, height, x, y;
};

TEST(ScreenFitting, WorkedValues) {
    const Case cases[] = {
        // markers at the corners: sizes and offsets are the base ones
        {1920, 1080, kCorners, 2355.56, 1325, -152.44, 0},
        {1080, 1920, kCorners, 2050, 3644.44, 0, -1149.22},
        {2400, 1080, kCorners, 2944.44, 1325, -447.56, 0},
        {1500, 1000, kCorners, 2050, 1366.67, 0, -20.33},  // exactly 3:2 is narrow
        {2160, 1080, kCorners, 2650, 1325, -300, 0},       // exactly 2:1 takes the K pair
        // the book's markers
        {1920, 1080, kBook, 2717.95, 1472.22, -333.64, -73.61},
        {1080, 1920, kBook, 2365.38, 4049.38, -157.69, -1351.69},
        {2400, 1080, kBook, 3785.71, 1472.22, -868.19, -73.61},
    };
    for (const auto& c : cases) {
        FitResult r = computeFit(c.w, c.h, c.markers);
        ASSERT_TRUE(r.usable);
        EXPECT_NEAR(r.width, c.width, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, c.height, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(r.x, c.x, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.y, 0.01) << c.w << "x" << c.h;
    }
}

TEST(ScreenFitting, MarkersAreCutTowardZero) {
    FitMarkers m = kBook;
    m.leftShow = 300.9;
    m.rightShow = -10.5 + 4210.5;
    m.upShow = -10.5;
    FitResult r = computeFit(1920, 1080, m);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.right, 4200);
    EXPECT_EQ(r.up, -10);
}

TEST(ScreenFitting, AppliesOnlyWhatChanged) {
    stage::Container clip;
    clip.setNaturalSize(4500, 3000);
    ScreenFitter fitter;
    fitter.adjust(clip, 1920, 1080, kBook);
    EXPECT_NEAR(clip.x(), -333.64, 0.01);
    EXPECT_NEAR(clip.width(), 2717.95, 0.01);

    // Moved by someone else: the same screen applies nothing again.
    clip.setX(5);
    clip.setScaleY(1);
    fitter.adjust(clip, 1920, 1080, kBook);
    EXPECT_EQ(clip.x(), 5);
    EXPECT_EQ(clip.scaleY(), 1);

    // After forgetting the height only the height goes again.
    fitter.forgetHeight();
    fitter.adjust(clip, 1920, 1080, kBook);
    EXPECT_EQ(clip.x(), 5);
    EXPECT_NEAR(clip.height(), 1472.22, 0.01);

    // A turned screen applies the values that changed.
    fitter.adjust(clip, 1080, 1920, kBook);
    EXPECT_NEAR(clip.x(), -157.69, 0.01);
    EXPECT_NEAR(clip.height(), 4049.38, 0.01);
}

TEST(ScreenFitting, CoincidingMarkersApplyNothing) {
    stage::Container clip;
    clip.setNaturalSize(4500, 3000);
    clip.setX(7);
    ScreenFitter fitter;
    FitMarkers m = kBook;
    m.rightShow = m.leftShow;
    fitter.adjust(clip, 1920, 1080, m);
    EXPECT_FALSE(fitter.last().usable);
    EXPECT_EQ(clip.x(), 7);
    EXPECT_EQ(clip.scaleX(), 1);
    m = kBook;
    m.downShow = m.upShow + 0.5;  // cut to the same whole number
    fitter.adjust(clip, 1920, 1080, m);
    EXPECT_EQ(clip.scaleY(), 1);
}

}  // namespace
}  // namespace zv::shell
