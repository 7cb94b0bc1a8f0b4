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
};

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
    explicit Replayer(cairo_t* cr) : cr_(cr) {}

    void operator()(const cmd::LineStyle& s) {
        endRun();
        line_ = s;
    }
    void operator()(const cmd::NoLine&) {
        endRun();
        line_.reset();
    }
    void operator()(const cmd::MoveTo& m) {
        if (!finite({m.x, m.y})) return;
        penX_ = m.x;
        penY_ = m.y;
        fillNeedsMove_ = runNeedsMove_ = true;
    }
    void operator()(const cmd::LineTo& l) {
        if (!finite({l.x, l.y})) return;
        segment(PathOp{PathOp::Line, {l.x, l.y}});
        penX_ = l.x;
        penY_ = l.y;
    }
    void operator()(const cmd::CubicTo& c) {
        if (!finite({c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y})) return;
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
        if (!finite({c.x, c.y, c.radius}) || c.radius <= 0) return;
        closedShape(PathOp{PathOp::Circle, {c.x, c.y, c.radius}});
        penX_ = c.x + c.radius;
        penY_ = c.y;
    }
    void operator()(const cmd::RoundRect& r) {
        if (!finite({r.x, r.y, r.width, r.height, r.ellipseWidth, r.ellipseHeight})) return;
        closedShape(PathOp{PathOp::RoundRect,
                           {r.x, r.y, r.width, r.height, r.ellipseWidth, r.ellipseHeight}});
    }

    void flush() {
        if (fill_ && !fillPath_.empty()) {
            emit(cr_, fillPath_);
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
            setColor(cr_, fill_->color, fill_->alpha);
            cairo_fill(cr_);
        }
        fillPath_.clear();
        fillNeedsMove_ = true;
        endRun();
        for (const Run& run : runs_) stroke(run);
        runs_.clear();
    }

  private:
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

}  // namespace

stage::Rect deviceExtent(const stage::Graphics& graphics, const stage::Matrix& m) {
    stage::Rect out;
    double width = 0;
    bool line = false;
    stage::Point pen{0, 0};
    // Half a stroke in local units reaches this far along each device axis.
    double reachX = std::fabs(m.a) + std::fabs(m.c), reachY = std::fabs(m.b) + std::fabs(m.d);
    auto include = [&](double l, double t, double r, double b) {
        double px = 1, py = 1;  // antialiasing, and hairlines
        if (line && width > 0) px += width / 2 * reachX, py += width / 2 * reachY;
        out = out.united(stage::Rect::of(l - px, t - py, r - l + 2 * px, b - t + 2 * py));
    };
    auto includeRect = [&](const stage::Rect& local) {
        stage::Rect d = m.apply(local);
        include(d.x, d.y, d.right(), d.bottom());
    };
    for (const auto& command : graphics.commands()) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, cmd::LineStyle>) {
                    line = true;
                    width = std::isfinite(c.width) ? c.width : 0;
                } else if constexpr (std::is_same_v<T, cmd::NoLine>) {
                    line = false;
                } else if constexpr (std::is_same_v<T, cmd::MoveTo>) {
                    if (finite({c.x, c.y})) pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, cmd::LineTo>) {
                    if (!finite({c.x, c.y})) return;
                    stage::Point a = m.apply(pen), b = m.apply(stage::Point{c.x, c.y});
                    include(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                            std::max(a.y, b.y));
                    pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, cmd::CubicTo>) {
                    if (!finite({c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y})) return;
                    stage::Point p0 = m.apply(pen), p1 = m.apply(stage::Point{c.c1x, c.c1y}),
                                 p2 = m.apply(stage::Point{c.c2x, c.c2y}),
                                 p3 = m.apply(stage::Point{c.x, c.y});
                    double l, r, t, b;
                    cubicRange(p0.x, p1.x, p2.x, p3.x, l, r);
                    cubicRange(p0.y, p1.y, p2.y, p3.y, t, b);
                    include(l, t, r, b);
                    pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, cmd::Circle>) {
                    if (finite({c.x, c.y, c.radius}) && c.radius > 0)
                        includeRect(stage::Rect::of(c.x - c.radius, c.y - c.radius, 2 * c.radius,
                                                    2 * c.radius));
                } else if constexpr (std::is_same_v<T, cmd::RoundRect>) {
                    if (finite({c.x, c.y, c.width, c.height}))
                        includeRect(stage::Rect::of(std::min(c.x, c.x + c.width),
                                                    std::min(c.y, c.y + c.height),
                                                    std::fabs(c.width), std::fabs(c.height)));
                }
            },
            command);
    }
    return out;
}

void paintGraphics(cairo_t* cr, const stage::Graphics& graphics) {
    if (graphics.emptyCommands()) return;
    cairo_save(cr);
    Replayer replay(cr);
    for (const auto& command : graphics.commands()) std::visit(replay, command);
    replay.flush();
    cairo_restore(cr);
}

}  // namespace zv::render
