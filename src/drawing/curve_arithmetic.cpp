/*
 * Evaluates a cubic Bézier curve one coordinate at a time and inverts x by bisection, so that a y
 * can be found for a given x.
 */
#include "drawing/curve_arithmetic.hpp"

namespace zv::drawing {
namespace {

// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
double bernstein(double t, double c0, double c1, double c2, double c3) {
    double u = 1 - t;
    return u * u * u * c0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * c3;
}

}  // namespace

stage::Point PointOnCurve(double t, const Curve& c) { return {XOfCurve(t, c), YOfCurve(t, c)}; }

double XOfCurve(double t, const Curve& c) { return bernstein(t, c.P0X, c.P1X, c.P2X, c.P3X); }

double YOfCurve(double t, const Curve& c) { return bernstein(t, c.P0Y, c.P1Y, c.P2Y, c.P3Y); }

// A target left of a rising curve does not give exactly 0: ten halvings leave [0, 1/1024], whose
// midpoint is about 0.0005.
double findTForXOfCurve(double xTarget, const Curve& c, double tolerance) {
    if (tolerance <= 0) tolerance = kCurveTolerance;
    double tMin = 0, tMax = 1;
    while (tMax - tMin > tolerance) {
        double tMid = (tMin + tMax) / 2;
        // A tolerance below the spacing of doubles near t would never be reached.
        if (tMid == tMin || tMid == tMax) break;
        if (XOfCurve(tMid, c) < xTarget)
            tMin = tMid;
        else
            tMax = tMid;
    }
    return (tMin + tMax) / 2;
}

stage::Point PointOnCurveByX(double xTarget, const Curve& c) {
    return {xTarget, YOfCurve(findTForXOfCurve(xTarget, c), c)};
}

}  // namespace zv::drawing
