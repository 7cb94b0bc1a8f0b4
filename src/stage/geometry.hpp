/*
 * Supplies the value types for layout and hit testing: points, rectangles with an explicit empty
 * state, and affine matrices that compose, invert and map points or rectangles. A default
 * rectangle is empty, so it can start a running union without pulling the origin into it.
 */
#pragma once
// Points, rectangles and affine transforms in stage units.

#include <algorithm>
#include <cmath>

namespace zv::stage {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool empty = true;  // no content at all, not merely zero-sized

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // All four edges count as inside, so a zero-sized rectangle that is not empty still contains
    // its own corner.
    bool contains(Point p) const { return !empty && p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom(); }

    static Rect of(double x, double y, double w, double h) { return Rect{x, y, w, h, false}; }

    Rect united(const Rect& o) const {
        if (empty) return o;
        if (o.empty) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return Rect{l, t, r - l, b - t, false};
    }
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // this after inner: first inner, then this
    Matrix operator*(const Matrix& inner) const {
        return Matrix{a * inner.a + c * inner.b,       b * inner.a + d * inner.b,
                      a * inner.c + c * inner.d,       b * inner.c + d * inner.d,
                      a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    bool invertible() const {
        double det = a * d - b * c;
        return std::isfinite(det) && det != 0;
    }

    // Call only when invertible() holds, as the determinant is divided by unchecked. The
    // translation uses the already inverted linear part: with a scale of 2 and tx of 10, m.a is
    // 0.5 and m.tx is -5, so 10 maps back to 0.
    Matrix inverted() const {
        double det = a * d - b * c;
        Matrix m{d / det, -b / det, -c / det, a / det, 0, 0};
        m.tx = -(m.a * tx + m.c * ty);
        m.ty = -(m.b * tx + m.d * ty);
        return m;
    }

    Rect apply(const Rect& r) const {
        if (r.empty) return r;
        // A turned rectangle is no longer upright, so the result is the upright box around its
        // mapped corners: a 4 by 2 rectangle turned by 90 degrees comes out 2 by 4.
        Point p[4] = {apply(Point{r.x, r.y}), apply(Point{r.right(), r.y}), apply(Point{r.x, r.bottom()}),
                      apply(Point{r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return Rect{l, t, rr - l, bb - t, false};
    }
};

}  // namespace zv::stage
