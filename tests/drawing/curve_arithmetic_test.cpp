/*
 * Checks the arithmetic of a cubic curve given by four points: the point at a parameter t, and the
 * search for a t at which the curve has a given x. The search halves an interval that begins as 0
 * to 1 and answers with a midpoint, so its results are exact binary fractions: 1/2 after no
 * halving, an odd multiple of 1/2048 after ten.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drawing/curve_arithmetic.hpp"

namespace zv::drawing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const Curve kFlat{0, 0, 0, 0, 100, 0, 100, 0};        // x at t = 1/2 is exactly 50
const Curve kRising{0, 0, 0, 0, 100, 100, 100, 100};  // a straight segment
const Curve kFalling{100, 0, 100, 0, 0, 0, 0, 0};
const Curve kUpright{40, 0, 40, 10, 40, 20, 40, 30};  // every x is 40
const Curve kQuestion1Path{32.4, 42.45, 139.35, 22.7, 114.5, 169.1, 209.2, 100.75};
const Curve kQuestion2Path{29.2, 336.25, 165.55, 204, 238.35, 372.55, 320.05, 206.5};

TEST(CurveArithmetic, EndsAreTheEndPointsExactly) {
    // The comparisons are exact, so the arithmetic may not leave a rounding error at t = 0 or t =
    // 1.
    for (const Curve& c : {kQuestion1Path, kQuestion2Path, kFalling}) {
        stage::Point start = PointOnCurve(0, c), end = PointOnCurve(1, c);
        EXPECT_EQ(start.x, c.P0X);
        EXPECT_EQ(start.y, c.P0Y);
        EXPECT_EQ(end.x, c.P3X);
        EXPECT_EQ(end.y, c.P3Y);
        EXPECT_EQ(XOfCurve(0.3, c), PointOnCurve(0.3, c).x);
        EXPECT_EQ(YOfCurve(0.3, c), PointOnCurve(0.3, c).y);
    }
}

TEST(CurveArithmetic, ParametersAreNotClamped) {
    // The segment's cubic is 3t^2 - 2t^3 times 100: at t = 2 it is -400.
    EXPECT_DOUBLE_EQ(XOfCurve(2, kRising), -400);
    // At t = -1 the same cubic is 3 + 2 = 5, times 100.
    EXPECT_DOUBLE_EQ(YOfCurve(-1, kRising), 500);
}

TEST(CurveArithmetic, BodyPositionsOfTheFirstTwoQuestions) {
    struct Case {
        const Curve* path;
        double t;
        double x, y;
    } cases[] = {
        {&kQuestion1Path, 0.082, 56.19, 40.73},              // standing at its start
        {&kQuestion1Path, 0.082 + 44.0 / 60, 167.38, 119.04},  // at its stop
        {&kQuestion2Path, 0.05, 49.18, 318.59},
        {&kQuestion2Path, 0.05 + 41.0 / 133, 154.61, 280.72},  // where its vector first shows
        {&kQuestion2Path, 0.05 + 123.0 / 133, 313.89, 218.42},
    };
    for (const auto& c : cases) {
        stage::Point p = PointOnCurve(c.t, *c.path);
        // The expected positions have two decimals, hence a tolerance of half a hundredth.
        EXPECT_NEAR(p.x, c.x, 0.005) << "t " << c.t;
        EXPECT_NEAR(p.y, c.y, 0.005) << "t " << c.t;
    }
}

TEST(CurveArithmetic, SearchForAnX) {
    struct Case {
        const char* what;
        const Curve* curve;
        double target;
        // Halving goes on while the interval of t is wider than this: a tolerance of 1 allows
        // none, 0.5 allows one, and 0.001 takes ten, as 1/1024 is the first width below it.
        double tolerance;
        double t;
    } cases[] = {
        {"a midpoint exactly on the target goes on in the lower half", &kFlat, 50, 0.001, 1023.0 / 2048},
        {"below a rising curve", &kRising, -5, 0.001, 1.0 / 2048},
        {"beyond a rising curve", &kRising, 150, 0.001, 2047.0 / 2048},
        {"on a falling curve, below its middle x", &kFalling, 80, 0.001, 2047.0 / 2048},
        {"on a falling curve, above its middle x", &kFalling, 20, 0.001, 1.0 / 2048},
        {"above an upright curve", &kUpright, 41, 0.001, 2047.0 / 2048},
        {"on an upright curve", &kUpright, 40, 0.001, 1.0 / 2048},
        {"a target that is not a number", &kRising, kNaN, 0.001, 1.0 / 2048},
        {"one halving, upper half", &kRising, 90, 0.5, 0.75},
        {"one halving, lower half", &kRising, 10, 0.5, 0.25},
        {"no halving for a tolerance of 1", &kRising, 90, 1, 0.5},
        {"no halving for a tolerance that is not a number", &kRising, 90, kNaN, 0.5},
        // No positive tolerance: the ten halvings of the default.
        {"a tolerance of 0", &kFlat, 50, 0, 1023.0 / 2048},
        {"a negative tolerance", &kRising, 150, -1, 2047.0 / 2048},
    };
    // The half is chosen as if x rose with t. On kFalling a target of 80 exceeds the middle x of
    // 50, so the search goes up, where x only falls further, and ends at 2047/2048. On kFlat the
    // first midpoint equals the target, so the search goes down to 1/4 and then climbs through 3/8
    // to 1023/2048.
    for (const auto& c : cases) EXPECT_EQ(findTForXOfCurve(c.target, *c.curve, c.tolerance), c.t) << c.what;
}

TEST(CurveArithmetic, SearchLandsNearTheCrossingOfARisingCurve) {
    for (double target : {60.0, 100.0, 150.0, 209.0}) {
        double t = findTForXOfCurve(target, kQuestion1Path);
        EXPECT_NEAR(XOfCurve(t, kQuestion1Path), target, 0.5) << target;
        EXPECT_EQ(std::fmod(t * 2048, 2), 1) << "an odd multiple of 1/2048";
    }
}

TEST(CurveArithmetic, TinyToleranceStillEnds) {
    // Below the spacing of doubles near the crossing no halving narrows the interval.
    double t = findTForXOfCurve(50, kRising, 1e-300);
    // The crossing is at t = 1/2, where doubles lie about 1e-16 apart, so x can still come this
    // close to 50.
    EXPECT_NEAR(XOfCurve(t, kRising), 50, 1e-12);
}

TEST(CurveArithmetic, PointForAnXKeepsTheTarget) {
    stage::Point p = PointOnCurveByX(150, kRising);
    EXPECT_EQ(p.x, 150);
    // The curve ends at x = 100, so the search stops at t = 2047/2048, where y falls short of 100
    // by about 300/2048², or 0.00007.
    EXPECT_NEAR(p.y, 99.99993, 0.000005);
    stage::Point inside = PointOnCurveByX(50, kRising);
    EXPECT_EQ(inside.x, 50);
    // The search ends 1/2048 below t = 1/2, and y changes there by 150 per unit of t, so y is
    // about 0.07 too low.
    EXPECT_NEAR(inside.y, 50, 0.1);
}

}  // namespace
}  // namespace zv::drawing
