#pragma once
// Points of a cubic Bézier curve: at a parameter, and at an x found by halving the
// parameter range. Nothing here keeps state or allocates.

#include "stage/geometry.hpp"

namespace zv::drawing {

// Start point, the two control points and the end point, in page units; the same
// eight numbers, in this order, that a curve drawing takes.
struct Curve {
    double P0X = 0, P0Y = 0, P1X = 0, P1Y = 0, P2X = 0, P2Y = 0, P3X = 0, P3Y = 0;
};

inline constexpr double kCurveTolerance = 0.001;  // ten halvings

// t is not clamped: outside 0..1 the same cubic goes on beyond the ends.
stage::Point PointOnCurve(double t, const Curve& c);
double XOfCurve(double t, const Curve& c);
double YOfCurve(double t, const Curve& c);

// The midpoint of the last interval of a halving search from [0, 1] that keeps the
// lower half whenever the x at the midpoint is at or above the target. On a curve
// whose x grows with t the result lies within the final half-width of the crossing.
// A tolerance of zero or less searches as the default does.
double findTForXOfCurve(double xTarget, const Curve& c, double tolerance = kCurveTolerance);

// x is the target itself, y the curve's y at the parameter found.
stage::Point PointOnCurveByX(double xTarget, const Curve& c);

}  // namespace zv::drawing
