#pragma once
// What a question page's dynamic drawings show, read from the page's children as
// the renderer walks them: each drawing by name ("circle 1") with its geometry to
// two decimals, its style, and the stacking order of the page.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/drawing_page.hpp"
#include "question_pages.hpp"
#include "render/draw_list.hpp"
#include "stage/art.hpp"

namespace zv::content::testing {

inline std::string two(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}
inline std::string at(double x, double y) {
    return "(" + two(x) + ", " + two(y) + ")";
}
inline std::string hex(std::uint32_t color) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", color & 0xFFFFFF);
    return text;
}

// A circle: its centre; a vector: "tail to head"; a curve: its four points; a
// number: its pieces as characters and its place.
inline std::string geometryOf(const stage::Shape& s) {
    namespace cmd = stage::cmd;
    std::string out;
    for (const auto& c : s.graphics().commands()) {
        if (auto* circle = std::get_if<cmd::Circle>(&c)) return at(circle->x, circle->y);
        if (auto* m = std::get_if<cmd::MoveTo>(&c)) out = at(m->x, m->y);
        if (auto* l = std::get_if<cmd::LineTo>(&c))
            return out + " to " + at(l->x, l->y);  // before the barbs
        if (auto* b = std::get_if<cmd::CubicTo>(&c))
            out += " " + at(b->c1x, b->c1y) + " " + at(b->c2x, b->c2y) + " " + at(b->x, b->y);
    }
    return out;
}

inline std::string numberOf(const stage::Container& box) {
    const std::map<std::string, std::string> signs = {
        {"DigitSlash", "/"}, {"DigitDot", "."}, {"DigitPlus", "+"}, {"DigitMinus", "-"}};
    std::string pieces;
    for (const auto& child : box.children()) {
        auto art = std::dynamic_pointer_cast<stage::Art>(child);
        if (!art) continue;
        auto sign = signs.find(art->symbol());
        pieces += sign != signs.end() ? sign->second : art->symbol().substr(5);
    }
    return pieces + " " + at(box.x(), box.y());
}

// The width or radius, the colour and the opacity, and "glow" when it glows.
inline std::string styleOf(const stage::Shape& s) {
    namespace cmd = stage::cmd;
    std::string out;
    double alpha = s.alpha();
    for (const auto& c : s.graphics().commands()) {
        if (auto* l = std::get_if<cmd::LineStyle>(&c); l && out.empty()) {
            out = "width " + two(l->width) + " " + hex(l->color);
            alpha *= l->alpha;
        }
        if (auto* f = std::get_if<cmd::BeginFill>(&c)) {
            out = hex(f->color);
            alpha *= f->alpha;
        }
        if (auto* circle = std::get_if<cmd::Circle>(&c))
            out = "radius " + two(circle->radius) + " " + out;
    }
    out += " opacity " + two(alpha);
    if (!s.filters().empty()) out += " glow";
    return out;
}

inline std::string styleOfNumber(const stage::Container& box) {
    std::string tints;
    for (const auto& child : box.children()) {
        auto t = child->colorTransform();
        std::uint32_t rgb = static_cast<std::uint32_t>(t.redOffset) << 16 |
                            static_cast<std::uint32_t>(t.greenOffset) << 8 |
                            static_cast<std::uint32_t>(t.blueOffset);
        if (tints.find(hex(rgb)) == std::string::npos) tints += hex(rgb) + " ";
    }
    return "tint " + tints + "opacity " + two(box.alpha());
}

struct Shown {
    std::map<std::string, std::string> geometry;  // by drawing name
    std::map<std::string, std::string> style;
    std::map<std::string, const stage::DisplayObject*> object;
};

inline Shown shown(const drawing::DrawingPage& page) {
    Shown out;
    auto add = [&](const std::string& name, const std::shared_ptr<stage::Shape>& s) {
        if (!s) return;
        out.geometry[name] = geometryOf(*s);
        out.style[name] = styleOf(*s);
        out.object[name] = s.get();
    };
    for (std::int32_t i = 1; i <= 12; ++i) {
        add("vector " + std::to_string(i), page.drawings.VectorShape.live(page, i));
        add("circle " + std::to_string(i), page.drawings.CircleShape.live(page, i));
        add("curve " + std::to_string(i), page.drawings.CurveShape.live(page, i));
        add("line " + std::to_string(i), page.drawings.LineShape.live(page, i));
        if (auto box = page.drawings.PersianNumberShape.live(page, i)) {
            const std::string name = "Persian number " + std::to_string(i);
            out.geometry[name] = numberOf(*box);
            out.style[name] = styleOfNumber(*box);
            out.object[name] = box.get();
        }
    }
    return out;
}

// The page's children from the bottom up: drawings by name, every other child "T".
inline std::vector<std::string> stackOrder(const drawing::DrawingPage& page) {
    const Shown s = shown(page);
    std::vector<std::string> out;
    for (const auto& child : page.children()) {
        std::string name = "T";
        for (const auto& [n, object] : s.object)
            if (object == child.get()) name = n;
        out.push_back(name);
    }
    return out;
}

inline std::vector<std::string> bottom(const std::vector<std::string>& order, std::size_t n) {
    return {order.begin(), order.begin() + static_cast<std::ptrdiff_t>(std::min(n, order.size()))};
}
// Top first.
inline std::vector<std::string> top(const std::vector<std::string>& order, std::size_t n) {
    return {order.rbegin(),
            order.rbegin() + static_cast<std::ptrdiff_t>(std::min(n, order.size()))};
}

// `want` names every drawing on the page; an empty geometry there only says it is drawn.
inline void expectShown(const Shown& s, const std::map<std::string, std::string>& want, int frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    std::vector<std::string> names, wanted;
    for (const auto& [n, g] : s.geometry) names.push_back(n);
    for (const auto& [n, g] : want) wanted.push_back(n);
    EXPECT_EQ(names, wanted) << "what is drawn";
    for (const auto& [n, g] : want) {
        if (!g.empty() && s.geometry.count(n)) {
            EXPECT_EQ(s.geometry.at(n), g) << n;
        }
    }
}

// The drawings in the order the renderer draws them, by name.
inline std::vector<std::string> drawnInOrder(const stage::DisplayObject& root, const Shown& s) {
    std::vector<std::string> out;
    for (const auto& d : render::recordDrawing(root))
        for (const auto& [n, object] : s.object)
            if (object == d.object) out.push_back(n);
    return out;
}

// What each tick of a question played from its start left on the page.
struct Tick {
    int frame = 0;
    Shown shown;
    std::vector<std::string> order;  // stackOrder
    std::vector<std::string> drawn;  // drawnInOrder
};

class QuestionFigures : public QuestionBook {
  protected:
    void SetUp() override { load("phone"); }

    // Every tick up to the first that lands past `lastFrame`, jumps included.
    std::vector<Tick> watch(int q, int variant, int lastFrame) {
        auto& p = play(q, variant);
        std::vector<Tick> ticks;
        while (p.currentFrame() <= lastFrame && p.M_TrigerStop == 0) {
            step();
            Shown s = shown(p);
            auto drawn = drawnInOrder(*root_, s);
            ticks.push_back({p.currentFrame(), std::move(s), stackOrder(p), std::move(drawn)});
        }
        return ticks;
    }

    // What a run of the script leaves on a page stopped on `frame`.
    Shown stoppedOn(int q, int variant, int frame) {
        auto& p = play(q, variant);
        run([&] { p.gotoAndStop(frame); });
        step();
        EXPECT_EQ(p.currentFrame(), frame);
        return shown(p);
    }

    // The tick that ran on `frame` (the first, when a jump lands there too).
    static const Tick& on(const std::vector<Tick>& ticks, int frame) {
        for (const Tick& t : ticks)
            if (t.frame == frame) return t;
        ADD_FAILURE() << "no tick on frame " << frame;
        return ticks.front();
    }
};

}  // namespace zv::content::testing
