#include "content/question_10.hpp"

#include "content/graph_reader.hpp"
#include "drawing/drawing_page.hpp"

namespace zv::content {
namespace {

const GraphReader& reader() {
    // Straight segments: P1 on P0, P2 on P3. A rises on the page, B falls. They cross
    // near (159.5, 890.9), 3 units above the time axis and at a marker count near 40.3,
    // not on the axis at x 156.6 where the prompt's equations meet (t = 2 s, x = 0):
    // the bodies follow the segments as traced, and pass each other between counts 40 and 41.
    static const drawing::Curve graphA{41, 1019.4, 41, 1019.4, 231.7, 812.55, 231.7, 812.55};
    static const drawing::Curve graphB{41.15, 695.4, 41.15, 695.4, 221.55, 993.45, 221.55, 993.45};
    constexpr std::uint32_t bodyA = 0xFF6600, bodyB = 0xFF00CC;
    // Each window holds 13 frames, runs the marker 2.9 a frame for 60 frames to x 216.5, and holds.
    static const GraphReader r{
        .timeMarker = "Neshangar",
        .x0 = 42.5,
        .axisY = 894,
        .axisX = 42.5,
        .m = 1.81,
        .lineY = 1085,
        .windows = {
            // Window 1's body stands 2 units left of where window 3 puts body A.
            readingOf({"CurveCircle", graphA, bodyA}, {2068, 2155},
                      {holdCount(2068, 2080, 0), riseCount(2081, 2140, 2080), holdCount(2141, 2155, 60)}, 2.9, 2080),
            readingOf({"CurveCircle", graphB, bodyB}, {2348, 2446},
                      {holdCount(2348, 2360, 0), riseCount(2361, 2420, 2360), holdCount(2421, 2446, 60)}, 2.9, 2082),
            // B first: circle 1 is body B, and body A, drawn after it, covers it.
            {.frames = {2898, 2997},
             .count = {holdCount(2898, 2910, 0), riseCount(2911, 2970, 2910), holdCount(2971, 2997, 60)},
             .k = 2.9,
             .c = 2082,
             .offset = 0,
             .graphs = {{"CurveCircle1", graphB, bodyB}, {"CurveCircle", graphA, bodyA}}},
        }};
    return r;
}

}  // namespace

void question10Code(drawing::DrawingPage& page) {
    setGuideLineWidth(page);
    runGraphReader(page, reader());
}

std::vector<MovedObject> question10Moves() { return movesOf(reader()); }

std::vector<ElementWindow> question10Windows() {
    return {{"graph reader", windowFrames(reader())}, {"guide lines 3 and 4, circle 2", windowFrames(reader(), 2)}};
}

}  // namespace zv::content
