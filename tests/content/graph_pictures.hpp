#pragma once
// What a graph-reading question page shows on one tick, read from the recording
// renderer: where its markers, guide lines and bodies are drawn in page units, and
// the order in which the page's children are drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/question_frames.hpp"
#include "drawing/drawing_page.hpp"
#include "question_pages.hpp"
#include "render/draw_list.hpp"
#include "stage/graphics.hpp"

namespace zv::content::testing {

// Where the graph reader parks its markers outside its windows.
inline constexpr stage::Point kParked{-100, -100};

struct DrawnLine {
    std::vector<stage::Point> dashes;  // every end of every dash, in drawing order
    double width = 0;
};

struct DrawnBody {
    stage::Point centre;
    double radius = 0;
    std::uint32_t color = 0;
};

struct Picture {
    std::map<std::string, stage::Point> markers;  // by name, where each is drawn
    std::map<int, DrawnLine> lines;               // the guide lines on the page, by index
    std::map<int, DrawnBody> bodies;              // the circles on the page, by index
    // The page's children as drawn, bottom first: "backdrop" (the page's panel),
    // "line 2", "body 1", "T" for any other.
    std::vector<std::string> order;
};

// `markers` are the page's placed markers to read; each must be drawn.
inline Picture pictureOf(const stage::DisplayObject& root, const drawing::DrawingPage& page,
                         const std::vector<std::string>& markers) {
    Picture p;
    const auto drawn = render::recordDrawing(root);
    const render::DrawnObject* pageEntry = nullptr;
    for (const auto& d : drawn)
        if (d.object == &page) pageEntry = &d;
    EXPECT_NE(pageEntry, nullptr) << "the page is drawn";
    if (!pageEntry) return p;
    const stage::Matrix toPage = pageEntry->matrix.inverted();

    std::map<const stage::DisplayObject*, std::string> names;
    for (const auto& m : markers) names[page.placed(m).get()] = m;
    if (page.wasPlaced("backgroundS")) names[page.placed("backgroundS").get()] = "backdrop";
    for (int i = 1; i <= 8; ++i) {
        if (auto l = page.drawings.LineShape.live(page, i)) names[l.get()] = "line " + std::to_string(i);
        if (auto c = page.drawings.CircleShape.live(page, i)) names[c.get()] = "body " + std::to_string(i);
    }
    for (const auto& d : drawn) {
        if (d.object->parent() != &page) continue;
        const stage::Matrix m = toPage * d.matrix;
        auto name = names.find(d.object);
        p.order.push_back(name == names.end() ? "T" : name->second);
        if (name == names.end()) continue;
        const std::string& n = name->second;
        const auto* shape = dynamic_cast<const stage::Shape*>(d.object);
        if (n.rfind("line ", 0) == 0) {
            DrawnLine& line = p.lines[std::stoi(n.substr(5))];
            for (const auto& c : shape->graphics().commands()) {
                if (auto* s = std::get_if<stage::cmd::LineStyle>(&c)) line.width = s->width;
                if (auto* to = std::get_if<stage::cmd::MoveTo>(&c))
                    line.dashes.push_back(m.apply(stage::Point{to->x, to->y}));
                if (auto* to = std::get_if<stage::cmd::LineTo>(&c))
                    line.dashes.push_back(m.apply(stage::Point{to->x, to->y}));
            }
        } else if (n.rfind("body ", 0) == 0) {
            DrawnBody& body = p.bodies[std::stoi(n.substr(5))];
            for (const auto& c : shape->graphics().commands()) {
                if (auto* f = std::get_if<stage::cmd::BeginFill>(&c)) body.color = f->color;
                if (auto* k = std::get_if<stage::cmd::Circle>(&c)) {
                    body.centre = m.apply(stage::Point{k->x, k->y});
                    body.radius = k->radius;
                }
            }
        } else {
            p.markers[n] = m.apply(stage::Point{0, 0});
        }
    }
    for (const auto& m : markers) EXPECT_TRUE(p.markers.count(m)) << m << " is drawn";
    return p;
}

inline void expectPoint(stage::Point seen, stage::Point want, const std::string& what) {
    EXPECT_NEAR(seen.x, want.x, 0.005) << what;
    EXPECT_NEAR(seen.y, want.y, 0.005) << what;
}

// A guide line drawn from `from`, where its dashes begin, to `to`, where the last dash
// ends or in the one-unit gap before it; a line of length 0 draws no dash.
inline void expectGuideLine(const Picture& p, int index, stage::Point from, stage::Point to) {
    const std::string what = "line " + std::to_string(index);
    auto l = p.lines.find(index);
    ASSERT_NE(l, p.lines.end()) << what << " is drawn";
    const auto& dashes = l->second.dashes;
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (length == 0) {
        EXPECT_TRUE(dashes.empty()) << what << " has length 0";
        return;
    }
    ASSERT_FALSE(dashes.empty()) << what;
    expectPoint(dashes.front(), from, what + " begins");
    const stage::Point end = dashes.back();
    // `from` and `to` are given to two decimals.
    EXPECT_LE(std::hypot(to.x - end.x, to.y - end.y), 1.001) << what << " ends";
    EXPECT_LE(std::hypot(end.x - from.x, end.y - from.y), length + 0.001)
        << what << " stops at its end";
}

// Where a graph reader's time marker, graph-point marker and body stand on a frame.
struct Reading {
    double timeX, pointY, bodyX;
};

// The fixed places of a question's graph reader.
struct ReaderPlaces {
    double axisY, axisX, lineY;
};

// The reader with one graph and its body 1 at `r`, or, with none, parked and removed.
inline void expectReading(const Picture& p, const ReaderPlaces& at,
                          const std::optional<Reading>& r) {
    if (!r) {
        expectPoint(p.markers.at("Neshangar"), kParked, "time marker parked");
        expectPoint(p.markers.at("CurveCircle"), kParked, "graph point parked");
        EXPECT_FALSE(p.lines.count(1) || p.lines.count(2) || p.bodies.count(1))
            << "the reader's drawings are gone";
        return;
    }
    const stage::Point time{r->timeX, at.axisY}, point{r->timeX, r->pointY};
    expectPoint(p.markers.at("Neshangar"), time, "time marker");
    expectPoint(p.markers.at("CurveCircle"), point, "graph point");
    expectGuideLine(p, 1, time, point);
    expectGuideLine(p, 2, {at.axisX, point.y}, point);  // of length 0 on the position axis
    ASSERT_TRUE(p.bodies.count(1)) << "the body";
    expectPoint(p.bodies.at(1).centre, {r->bodyX, at.lineY}, "body");
    EXPECT_EQ(p.bodies.at(1).radius, 20);
    EXPECT_EQ(p.bodies.at(1).color, 0xFF6600u);
}

// Every frame of the ranges.
inline std::set<int> framesOf(const std::vector<FrameRange>& ranges) {
    std::set<int> out;
    for (const auto& r : ranges)
        for (int f = r.first; f <= r.last; ++f) out.insert(f);
    return out;
}

// A question page played from its start on a phone, looked at tick by tick.
class GraphQuestion : public QuestionBook {
  protected:
    void SetUp() override { load("phone"); }

    // What a tick did: the frame its script ran for (after a jump, the frame jumped
    // from) and the frame the page then stands on.
    struct Tick {
        int ran = 0, shown = 0;
    };

    // Plays the question in `variant` until its script has run for `last` (or the
    // page stops), calling `look` after every tick.
    void playThrough(int q, int variant, int last, const std::function<void(const Tick&)>& look) {
        auto& p = play(q, variant);
        int previous = p.currentFrame();
        while (previous < last && p.isPlaying()) {
            step();
            Tick t{previous + 1, p.currentFrame()};
            look(t);
            previous = t.shown;
            if (t.ran >= last) break;
        }
    }

    // The pictures of the rows' frames (`frame` of each), by the frame the script ran for.
    template <class Row>
    std::map<int, Picture> picturesOf(int q, int variant, const std::vector<Row>& rows,
                                      const std::vector<std::string>& markers) {
        std::set<int> frames;
        for (const Row& r : rows) frames.insert(r.frame);
        std::map<int, Picture> seen;
        playThrough(q, variant, *frames.rbegin(), [&](const Tick& t) {
            if (frames.count(t.ran)) seen[t.ran] = pictureOf(*root_, question(q), markers);
        });
        for (int f : frames) EXPECT_TRUE(seen.count(f)) << "the script ran for frame " << f;
        return seen;
    }
};

}  // namespace zv::content::testing
