#include "render/shape_painter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <type_traits>
#include <vector>

namespace zv::render {
namespace {

namespace cmd = stage::cmd;

// Cairo keeps device coordinates in 24.8 fixed point, which ends at 2^23 pixels, and
// the time an arc or a round cap takes grows with its size (a radius of 1e20 takes
// seconds): a command reaching further from the surface's corner than this is skipped.
constexpr double kFarOutside = 1 << 22;

bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

double unitAlpha(double a) {
    return a > 0 ? std::min(a, 1.0) : 0.0;
}

void setColor(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, unitAlpha(alpha));
}

struct PathOp {
    enum Kind { Move, Line, Curve, Circle, RoundRect } kind;
    double v[6];
    bool operator==(const PathOp&) const = default;
};

// A stroke at least this wide on each side of its path, in device pixels, covers
// wholly every pixel that the path crosses: a pixel's diagonal, and Cairo's
// flattening of curves (0.1 of a pixel) both for the fill and for the stroke.
constexpr double kBorderCovers = 1.75;

// The smallest stretch of the context's matrix in any direction.
double leastStretch(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double t = m.xx * m.xx + m.xy * m.xy + m.yx * m.yx + m.yy * m.yy,
                 det = m.xx * m.yy - m.xy * m.yx;
    return std::sqrt(std::max(0.0, (t - std::sqrt(std::max(0.0, t * t - 4 * det * det))) / 2));
}

void emitRoundRect(cairo_t* cr, const double* v) {
    double x = v[0], y = v[1], w = v[2], h = v[3];
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    double rx = std::min(std::fabs(v[4]) / 2, w / 2), ry = std::min(std::fabs(v[5]) / 2, h / 2);
    cairo_new_sub_path(cr);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    constexpr double pi = std::numbers::pi;
    auto corner = [&](double cx, double cy, double from) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, from + pi / 2);
        cairo_restore(cr);
    };
    corner(x + w - rx, y + ry, -pi / 2);
    corner(x + w - rx, y + h - ry, 0);
    corner(x + rx, y + h - ry, pi / 2);
    corner(x + rx, y + ry, pi);
    cairo_close_path(cr);
}

void emit(cairo_t* cr, const std::vector<PathOp>& path) {
    cairo_new_path(cr);
    for (const PathOp& op : path) {
        const double* v = op.v;
        switch (op.kind) {
            case PathOp::Move:
                cairo_move_to(cr, v[0], v[1]);
                break;
            case PathOp::Line:
                cairo_line_to(cr, v[0], v[1]);
                break;
            case PathOp::Curve:
                cairo_curve_to(cr, v[0], v[1], v[2], v[3], v[4], v[5]);
                break;
            case PathOp::Circle:
                cairo_new_sub_path(cr);
                cairo_arc(cr, v[0], v[1], v[2], 0, 2 * std::numbers::pi);
                cairo_close_path(cr);
                break;
            case PathOp::RoundRect:
                emitRoundRect(cr, v);
                break;
        }
    }
}

class Replayer {
  public:
    Replayer(cairo_t* cr, PlainTarget* plain) : cr_(cr), plain_(plain) {}

    void operator()(const cmd::LineStyle& s) {
        endRun();
        line_ = s;
    }
    void operator()(const cmd::NoLine&) {
        endRun();
        line_.reset();
    }
    void operator()(const cmd::MoveTo& m) {
        penX_ = m.x;
        penY_ = m.y;
        fillNeedsMove_ = runNeedsMove_ = true;
    }
    void operator()(const cmd::LineTo& l) {
        segment(PathOp{PathOp::Line, {l.x, l.y}});
        penX_ = l.x;
        penY_ = l.y;
    }
    void operator()(const cmd::CubicTo& c) {
        segment(PathOp{PathOp::Curve, {c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y}});
        penX_ = c.x;
        penY_ = c.y;
    }
    void operator()(const cmd::BeginFill& f) {
        flush();
        fill_ = f;
    }
    void operator()(const cmd::EndFill&) {
        flush();
        fill_.reset();
    }
    void operator()(const cmd::Circle& c) {
        closedShape(PathOp{PathOp::Circle, {c.x, c.y, c.radius}});
        penX_ = c.x + c.radius;
        penY_ = c.y;
    }
    void operator()(const cmd::RoundRect& r) {
        closedShape(PathOp{PathOp::RoundRect,
                           {r.x, r.y, r.width, r.height, r.ellipseWidth, r.ellipseHeight}});
    }

    void flush() {
        endRun();
        bool bordersOnly = false;
        if (fill_ && !fillPath_.empty()) {
            const bool whole = fillOnWholePixels(), bordered = !whole && fillUnderItsBorder();
            if (plain_ && plain_->leavesOut(fill_->color, fill_->alpha, whole || bordered)) {
                bordersOnly = bordered && addBorders();
            } else {
                emit(cr_, fillPath_);
                cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
                setColor(cr_, fill_->color, fill_->alpha);
                cairo_fill(cr_);
                onlyBorders_ = false;
            }
        }
        if (!bordersOnly && !runs_.empty()) onlyBorders_ = false;
        fillPath_.clear();
        fillNeedsMove_ = true;
        for (const Run& run : runs_) stroke(run);
        runs_.clear();
    }

    // Where the graphics painted when all it painted was borders of rounded
    // rectangles over fills left out; null when it painted anything else.
    const std::vector<PixelBox>* bordersOnly() const {
        return onlyBorders_ && !borders_.empty() ? &borders_ : nullptr;
    }

  private:
    // Whether the open fill touches no pixel that it leaves other than its colour,
    // landing on whole pixels.
    bool fillOnWholePixels() const {
        return std::all_of(fillPath_.begin(), fillPath_.end(), [&](const PathOp& op) {
            const double* v = op.v;
            return op.kind == PathOp::RoundRect && (v[4] == 0 || v[5] == 0) &&
                   fillsWholePixels(cr_, stage::Rect::of(std::min(v[0], v[0] + v[2]), std::min(v[1], v[1] + v[3]),
                                                         std::fabs(v[2]), std::fabs(v[3])));
        });
    }

    // The same, its own border covering its edge.
    bool fillUnderItsBorder() const {
        // The border follows the same closed shapes, in one opaque style: an open
        // path's fill would have an edge that no stroke follows.
        if (runs_.size() != 1 || runs_[0].path != fillPath_ || !(runs_[0].style.alpha >= 1)) return false;
        const double width = runs_[0].style.width;
        if (!std::isfinite(width) || width / 2 * leastStretch(cr_) < kBorderCovers) return false;
        // Each shape large against its border, and its corners too: a border wider
        // than a shape turns its inner edge inside out, and Cairo's stroke can then
        // leave a hole over the fill's edge.
        return std::all_of(fillPath_.begin(), fillPath_.end(), [&](const PathOp& op) {
            const double* v = op.v;
            if (op.kind == PathOp::Circle) return v[2] >= 2 * width;
            if (op.kind != PathOp::RoundRect) return false;
            const double w = std::fabs(v[2]), h = std::fabs(v[3]);
            const double rx = std::min(std::fabs(v[4]) / 2, w / 2), ry = std::min(std::fabs(v[5]) / 2, h / 2);
            return std::min(w, h) >= 4 * width && ((rx <= 0 || ry <= 0) || std::min(rx, ry) >= width);
        });
    }

    // Adds where the border of the open fill's rounded rectangles paints, as four
    // bands along their sides (each as deep as a corner, with half the border and
    // a pixel and a half for smoothing and flattening), when the rectangles stand
    // along the axes; false otherwise.
    bool addBorders() {
        cairo_matrix_t m;
        cairo_get_matrix(cr_, &m);
        if (m.xy != 0 || m.yx != 0) return false;
        if (!std::all_of(fillPath_.begin(), fillPath_.end(),
                         [](const PathOp& op) { return op.kind == PathOp::RoundRect; }))
            return false;
        const double half = runs_[0].style.width / 2;
        const double px = half * std::fabs(m.xx) + 1.5, py = half * std::fabs(m.yy) + 1.5;
        for (const PathOp& op : fillPath_) {
            const double* v = op.v;
            const double w = std::fabs(v[2]), h = std::fabs(v[3]);
            double rx = std::min(std::fabs(v[4]) / 2, w / 2), ry = std::min(std::fabs(v[5]) / 2, h / 2);
            if (rx <= 0 || ry <= 0) rx = ry = 0;
            const double ax = m.xx * std::min(v[0], v[0] + v[2]) + m.x0, bx = m.xx * (std::min(v[0], v[0] + v[2]) + w) + m.x0;
            const double ay = m.yy * std::min(v[1], v[1] + v[3]) + m.y0, by = m.yy * (std::min(v[1], v[1] + v[3]) + h) + m.y0;
            const double left = std::min(ax, bx), right = std::max(ax, bx), top = std::min(ay, by),
                         bottom = std::max(ay, by);
            const double cx = rx * std::fabs(m.xx) + px, cy = ry * std::fabs(m.yy) + py;
            auto band = [&](double l, double t, double r, double b) {
                borders_.push_back(wholePixelsOf(stage::Rect::of(l, t, r - l, b - t)));
            };
            band(left - px, top - py, right + px, top + cy);
            band(left - px, bottom - cy, right + px, bottom + py);
            band(left - px, top - py, left + cx, bottom + py);
            band(right - cx, top - py, right + px, bottom + py);
        }
        return true;
    }

    struct Run {
        cmd::LineStyle style;
        std::vector<PathOp> path;
    };

    void segment(const PathOp& op) {
        if (fill_) {
            if (fillNeedsMove_) fillPath_.push_back(PathOp{PathOp::Move, {penX_, penY_}});
            fillPath_.push_back(op);
            fillNeedsMove_ = false;
        }
        if (line_) {
            if (runNeedsMove_) run_.push_back(PathOp{PathOp::Move, {penX_, penY_}});
            run_.push_back(op);
            runNeedsMove_ = false;
        }
    }

    void closedShape(const PathOp& op) {
        if (fill_) fillPath_.push_back(op);
        if (line_) run_.push_back(op);
        fillNeedsMove_ = runNeedsMove_ = true;
    }

    void endRun() {
        if (line_ && !run_.empty()) runs_.push_back(Run{*line_, std::move(run_)});
        run_.clear();
        runNeedsMove_ = true;
    }

    void stroke(const Run& run) {
        emit(cr_, run.path);
        double width = run.style.width;
        if (!(width > 0) || !std::isfinite(width)) {
            // A hairline: one device pixel whatever the scale.
            double ux = 1, uy = 0;
            cairo_device_to_user_distance(cr_, &ux, &uy);
            width = std::hypot(ux, uy);
        }
        cairo_set_line_width(cr_, width);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        setColor(cr_, run.style.color, run.style.alpha);
        cairo_stroke(cr_);
    }

    cairo_t* cr_;
    PlainTarget* plain_;
    bool onlyBorders_ = true;
    std::vector<PixelBox> borders_;
    std::optional<cmd::LineStyle> line_;
    std::optional<cmd::BeginFill> fill_;
    std::vector<PathOp> fillPath_, run_;
    std::vector<Run> runs_;
    double penX_ = 0, penY_ = 0;
    bool fillNeedsMove_ = true, runNeedsMove_ = true;
};

// The extent of a cubic along one axis: its ends and the roots of its derivative.
void cubicRange(double p0, double p1, double p2, double p3, double& lo, double& hi) {
    lo = std::min(p0, p3);
    hi = std::max(p0, p3);
    double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    auto at = [&](double t) {
        if (!(t > 0 && t < 1)) return;
        double u = 1 - t;
        double v = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) at(-c / b);
        return;
    }
    double d = b * b - 4 * a * c;
    if (d < 0) return;
    double sq = std::sqrt(d);
    at((-b + sq) / (2 * a));
    at((-b - sq) / (2 * a));
}

// Where each command paints on the device, walked in order, and which commands are
// drawn at all: not those with numbers that are not finite, circles of no radius,
// nor anything that reaches kFarOutside pixels from the surface's corner.
class Reach {
  public:
    explicit Reach(const stage::Matrix& toDevice)
        : m_(toDevice),
          // Half a stroke in local units reaches this far along each device axis.
          reachX_(std::fabs(m_.a) + std::fabs(m_.c)),
          reachY_(std::fabs(m_.b) + std::fabs(m_.d)) {}

    // Whether the command is drawn; if so, `extent` is where it paints (empty when
    // it only changes the style or the pen).
    bool take(const stage::GraphicsCommand& command, stage::Rect& extent) {
        extent = stage::Rect{};
        return std::visit([&](const auto& c) { return take(c, extent); }, command);
    }

  private:
    bool take(const cmd::LineStyle& c, stage::Rect&) {
        line_ = true;
        width_ = std::isfinite(c.width) ? c.width : 0;
        return true;
    }
    bool take(const cmd::NoLine&, stage::Rect&) {
        line_ = false;
        return true;
    }
    bool take(const cmd::BeginFill&, stage::Rect&) { return true; }
    bool take(const cmd::EndFill&, stage::Rect&) { return true; }
    bool take(const cmd::MoveTo& c, stage::Rect&) {
        if (!finite({c.x, c.y})) return false;
        stage::Point d = m_.apply(stage::Point{c.x, c.y});
        if (!near(stage::Rect::of(d.x, d.y, 0, 0))) return false;
        pen_ = {c.x, c.y};
        return true;
    }
    bool take(const cmd::LineTo& c, stage::Rect& extent) {
        if (!finite({c.x, c.y})) return false;
        stage::Point a = m_.apply(pen_), b = m_.apply(stage::Point{c.x, c.y});
        extent =
            padded(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        if (!near(extent)) return false;
        pen_ = {c.x, c.y};
        return true;
    }
    bool take(const cmd::CubicTo& c, stage::Rect& extent) {
        if (!finite({c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y})) return false;
        stage::Point p0 = m_.apply(pen_), p1 = m_.apply(stage::Point{c.c1x, c.c1y}),
                     p2 = m_.apply(stage::Point{c.c2x, c.c2y}),
                     p3 = m_.apply(stage::Point{c.x, c.y});
        double l, r, t, b;
        cubicRange(p0.x, p1.x, p2.x, p3.x, l, r);
        cubicRange(p0.y, p1.y, p2.y, p3.y, t, b);
        extent = padded(l, t, r, b);
        if (!near(extent)) return false;
        pen_ = {c.x, c.y};
        return true;
    }
    bool take(const cmd::Circle& c, stage::Rect& extent) {
        if (!finite({c.x, c.y, c.radius}) || c.radius <= 0) return false;
        extent =
            mapped(stage::Rect::of(c.x - c.radius, c.y - c.radius, 2 * c.radius, 2 * c.radius));
        if (!near(extent)) return false;
        pen_ = {c.x + c.radius, c.y};
        return true;
    }
    bool take(const cmd::RoundRect& c, stage::Rect& extent) {
        if (!finite({c.x, c.y, c.width, c.height, c.ellipseWidth, c.ellipseHeight})) return false;
        extent = mapped(stage::Rect::of(std::min(c.x, c.x + c.width), std::min(c.y, c.y + c.height),
                                        std::fabs(c.width), std::fabs(c.height)));
        return near(extent);
    }

    stage::Rect padded(double l, double t, double r, double b) const {
        double px = 1, py = 1;  // antialiasing, and hairlines
        if (line_ && width_ > 0) px += width_ / 2 * reachX_, py += width_ / 2 * reachY_;
        return stage::Rect::of(l - px, t - py, r - l + 2 * px, b - t + 2 * py);
    }
    stage::Rect mapped(const stage::Rect& local) const {
        stage::Rect d = m_.apply(local);
        return padded(d.x, d.y, d.right(), d.bottom());
    }
    static bool near(const stage::Rect& r) {
        auto in = [](double v) { return std::fabs(v) <= kFarOutside; };  // false for NaN
        return in(r.x) && in(r.y) && in(r.right()) && in(r.bottom());
    }

    stage::Matrix m_;
    double reachX_, reachY_;
    bool line_ = false;
    double width_ = 0;
    stage::Point pen_{0, 0};
};

}  // namespace

bool PlainTarget::bare(const PixelBox& b) const {
    if (!rgb) return false;
    return std::none_of(painted.begin(), painted.end(), [&](const PixelBox& p) {
        return p.x < b.x + b.width && b.x < p.x + p.width && p.y < b.y + b.height && b.y < p.y + p.height;
    });
}

void PlainTarget::paintedAt(const PixelBox& box) {
    // A page paints a few dozen objects straight onto the frame; past that many the
    // checks would cost more than they save.
    constexpr std::size_t kMostBoxes = 128;
    if (box.width <= 0 || box.height <= 0) return;
    if (painted.size() >= kMostBoxes) paintedOn();
    else painted.push_back(box);
}

bool PlainTarget::leavesOut(std::uint32_t color, double alpha, bool changesOnlyItsColour) {
    if (!changesOnlyItsColour || !rgb || *rgb != (color & 0xFFFFFF) || !(alpha >= 1)) return false;
    ++fillsLeftOut;
    return true;
}

PixelBox wholePixelsOf(const stage::Rect& r) {
    if (r.empty) return {};
    // Past 2^29 every target ends (and a width stays an int); NaN reads as reaching
    // everywhere.
    static constexpr double kFar = 1 << 29;
    auto clamp = [](double v, double otherwise) { return std::isnan(v) ? otherwise : std::clamp(v, -kFar, kFar); };
    const double left = std::floor(clamp(r.x, -kFar));
    const double top = std::floor(clamp(r.y, -kFar));
    const double right = std::ceil(clamp(r.right(), kFar));
    const double bottom = std::ceil(clamp(r.bottom(), kFar));
    return PixelBox{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                    static_cast<int>(bottom - top)};
}

bool fillsWholePixels(cairo_t* cr, const stage::Rect& r) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0) return false;
    auto whole = [](double v) { return std::isfinite(v) && std::fabs(v) <= kFarOutside && v == std::floor(v); };
    return whole(m.xx * r.x + m.x0) && whole(m.xx * r.right() + m.x0) && whole(m.yy * r.y + m.y0) &&
           whole(m.yy * r.bottom() + m.y0);
}

stage::Rect deviceExtent(const stage::Graphics& graphics, const stage::Matrix& m) {
    stage::Rect out;
    Reach reach(m);
    for (const auto& command : graphics.commands()) {
        stage::Rect extent;
        if (reach.take(command, extent)) out = out.united(extent);
    }
    return out;
}

void paintGraphics(cairo_t* cr, const stage::Graphics& graphics, PlainTarget* plain) {
    if (graphics.emptyCommands()) return;
    cairo_matrix_t cm;
    cairo_get_matrix(cr, &cm);
    Reach reach(stage::Matrix{cm.xx, cm.yx, cm.xy, cm.yy, cm.x0, cm.y0});
    cairo_save(cr);
    Replayer replay(cr, plain);
    for (const auto& command : graphics.commands()) {
        stage::Rect extent;
        if (reach.take(command, extent)) std::visit(replay, command);
    }
    replay.flush();
    cairo_restore(cr);
    if (plain) {
        if (const std::vector<PixelBox>* borders = replay.bordersOnly()) plain->borders = *borders;
        else plain->borders.reset();
    }
}

}  // namespace zv::render
