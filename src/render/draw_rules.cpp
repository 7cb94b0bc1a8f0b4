/*
 * Holds the tests that the walk applies to each object, and the composition of its matrix; all are
 * pure functions of their arguments.
 */
#include "render/draw_rules.hpp"

#include <cmath>

namespace zv::render {
namespace {
// Below this area scale a subtree is far under a pixel; its inverse would overflow.
constexpr double kSmallestDeterminant = 1e-20;
}  // namespace

double clampedAlpha(double alpha) {
    // Written as a negation because every comparison with NaN is false, so NaN lands here too.
    if (!(alpha > 0)) return 0;
    return alpha < 1 ? alpha : 1;
}

bool isDrawn(const stage::DisplayObject& object) {
    return object.visible() && object.hasUsableScale() && clampedAlpha(object.alpha()) > 0;
}

bool drawsAsGroup(const stage::DisplayObject& object) {
    return clampedAlpha(object.alpha()) < 1 || !object.colorTransform().isIdentity() ||
           !object.filters().empty();
}

std::optional<stage::Matrix> composeForDrawing(const stage::Matrix& outer,
                                               const stage::DisplayObject& object) {
    stage::Matrix m = outer * object.localMatrix();
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return std::nullopt;
    // Finite entries can still overflow when multiplied, as 1e200 * 1e200 does, so the determinant
    // needs its own test. A scale of 1e-11 on both axes gives about 1e-22 and is skipped.
    double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < kSmallestDeterminant) return std::nullopt;
    return m;
}

}  // namespace zv::render
