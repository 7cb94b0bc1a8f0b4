#pragma once
// A piecewise ramp over frames: what the question scripts' points and blends and the
// graph reader's counts (MyT) follow.

#include <limits>
#include <vector>

#include "content/question_frames.hpp"

namespace zv::content {

// A ramp piece or a window that runs on to the end of the timeline.
inline constexpr int kOnward = std::numeric_limits<int>::max();

// One piece of a ramp over inclusive frames: held at `t0`, rising as
// (f - anchor) / D + t0, or falling as (anchor - f) / D + t0.
struct RampPiece {
    enum class Form { Held, Rising, Falling };
    FrameRange frames;
    Form form = Form::Held;
    double t0 = 0;
    int anchor = 0;
    double D = 1;
};

constexpr RampPiece held(int first, int last, double value) { return {{first, last}, RampPiece::Form::Held, value}; }
constexpr RampPiece rising(int first, int last, int a, double D, double t0) {
    return {{first, last}, RampPiece::Form::Rising, t0, a, D};
}
constexpr RampPiece falling(int first, int last, int b, double D, double t0) {
    return {{first, last}, RampPiece::Form::Falling, t0, b, D};
}

using Ramp = std::vector<RampPiece>;

// The value on frame f by the piece that holds it. A frame that no piece holds takes
// the end value of the piece before it, or, before every piece, the start value of
// the first; a ramp without pieces reads 0.
double rampValue(const Ramp& ramp, int f);

}  // namespace zv::content
