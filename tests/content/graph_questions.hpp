#pragma once
// The position-time questions on their shipped pages, on a phone: what one tick of
// the graph reader leaves on the page, read from its markers and its drawings, and a
// play-through that records every tick and every jump of the playhead.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "question_pages.hpp"
#include "stage/graphics.hpp"

namespace zv::content::testing {

struct Body {
    stage::Point centre;
    double radius = 0;
    std::uint32_t color = 0;
    int fromTop = 0;  // 0 for the page's topmost child
};

struct GuideLine {
    std::vector<stage::Point> dashes;  // every point of its dashes, in drawing order
    double width = 0;
    std::uint32_t color = 0;
    int childIndex = 0;
};

// What a tick left of a graph reader.
struct Reading {
    std::map<std::string, stage::Point, std::less<>> markers;  // the placed ones
    std::map<int, Body> bodies;                                // live circles by index
    std::map<int, GuideLine> lines;                            // live lines by index
    int children = 0;
};

inline Reading readGraph(const drawing::DrawingPage& page) {
    namespace cmd = stage::cmd;
    Reading r;
    for (const char* m : {"Neshangar", "CurveCircle", "CurveCircle1"})
        if (page.wasPlaced(m)) r.markers[m] = {page.placed(m)->x(), page.placed(m)->y()};
    r.children = page.numChildren();
    for (int i = 1; i <= 4; ++i) {
        if (auto c = page.drawings.CircleShape.live(page, i)) {
            Body b;
            for (const auto& command : c->graphics().commands()) {
                if (auto* f = std::get_if<cmd::BeginFill>(&command)) b.color = f->color;
                if (auto* k = std::get_if<cmd::Circle>(&command)) {
                    b.centre = {k->x, k->y};
                    b.radius = k->radius;
                }
            }
            b.fromTop = page.numChildren() - 1 - page.childIndex(*c);
            r.bodies[i] = b;
        }
        if (auto l = page.drawings.LineShape.live(page, i)) {
            GuideLine g;
            for (const auto& command : l->graphics().commands()) {
                if (auto* s = std::get_if<cmd::LineStyle>(&command)) {
                    g.width = s->width;
                    g.color = s->color;
                }
                if (auto* m = std::get_if<cmd::MoveTo>(&command)) g.dashes.push_back({m->x, m->y});
                if (auto* k = std::get_if<cmd::LineTo>(&command)) g.dashes.push_back({k->x, k->y});
            }
            g.childIndex = page.childIndex(*l);
            r.lines[i] = g;
        }
    }
    return r;
}

inline void expectNear(stage::Point p, double x, double y, const std::string& what) {
    EXPECT_NEAR(p.x, x, 0.005) << what;
    EXPECT_NEAR(p.y, y, 0.005) << what;
}

// The dashes begin at `from` and the last ends at `to` or in the one-unit gap before it;
// a line from a point to itself draws none.
inline void expectGuideLine(const Reading& r, int index, stage::Point from, stage::Point to,
                            const std::string& what) {
    ASSERT_TRUE(r.lines.count(index)) << what << ": line " << index;
    const GuideLine& g = r.lines.at(index);
    EXPECT_EQ(g.width, 3) << what << ": a phone's DirectViewV reads 0";
    EXPECT_EQ(g.color, 0xFF0000u) << what;
    if (std::hypot(to.x - from.x, to.y - from.y) < 1e-9) {
        EXPECT_TRUE(g.dashes.empty()) << what << ": line " << index << " has length 0";
        return;
    }
    ASSERT_FALSE(g.dashes.empty()) << what << ": line " << index;
    expectNear(g.dashes.front(), from.x, from.y,
               what + ": line " + std::to_string(index) + " begins");
    const stage::Point end = g.dashes.back();
    EXPECT_LE(std::hypot(end.x - to.x, end.y - to.y), 1 + 1e-6) << what << ": line " << index;
}

inline bool parked(const Reading& r, const char* marker) {
    auto m = r.markers.at(marker);
    return m.x == -100 && m.y == -100;
}

// Outside every window: each marker of the page parked, no guide line and no body.
inline void expectParkedAndRemoved(const Reading& r) {
    for (const auto& [name, at] : r.markers) {
        EXPECT_EQ(at.x, -100) << name;
        EXPECT_EQ(at.y, -100) << name;
    }
    EXPECT_TRUE(r.lines.empty());
    EXPECT_TRUE(r.bodies.empty());
}

class GraphQuestion : public QuestionBook {
  protected:
    void SetUp() override { load("phone"); }

    struct Run {
        std::map<int, Reading> seen;  // by the frame the page stands on after the tick
        std::vector<std::pair<int, int>>
            jumps;  // (the frame the script ran for, the frame landed on)
    };

    // Plays question q from its start in `variant` until the page has passed `lastFrame`.
    Run playThrough(int q, int variant, int lastFrame) {
        auto& p = play(q, variant);
        Run run;
        int previous = p.currentFrame();
        while (p.currentFrame() < lastFrame) {
            step();
            if (p.currentFrame() != previous + 1)
                run.jumps.push_back({previous + 1, p.currentFrame()});
            previous = p.currentFrame();
            run.seen[p.currentFrame()] = readGraph(p);
        }
        return run;
    }
};

}  // namespace zv::content::testing
