/*
 * Evaluates a ramp by finding the piece for a frame and applying that piece's form.
 */
#include "content/ramp.hpp"

#include <algorithm>

namespace zv::content {
namespace {

double valueIn(const RampPiece& p, int f) {
    switch (p.form) {
        case RampPiece::Form::Held: return p.t0;
        case RampPiece::Form::Rising: return (f - p.anchor) / p.D + p.t0;
        case RampPiece::Form::Falling: return (p.anchor - f) / p.D + p.t0;
    }
    return p.t0;
}

}  // namespace

double rampValue(const Ramp& ramp, int f) {
    if (ramp.empty()) return 0;
    const RampPiece* nearest = &ramp.front();
    for (const RampPiece& p : ramp) {
        if (f >= p.frames.first && f <= p.frames.last) return valueIn(p, f);
        // Pieces must stand in ascending frame order, since the last one begun wins. After a piece
        // ending at 20, frame 25 reads as 20.
        if (p.frames.first <= f) nearest = &p;
    }
    return valueIn(*nearest, std::clamp(f, nearest->frames.first, nearest->frames.last));
}

}  // namespace zv::content
