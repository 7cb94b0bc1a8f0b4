#include "content/question_8.hpp"

#include "content/graph_reader.hpp"

namespace zv::content {
namespace {

const GraphRead kGraph{"CurveCircle", {1177, 1027.8, 1263.6, 713.45, 1307.2, 1031.65, 1385.95, 1122.6}, 0xFF6600};
constexpr double kBodyC = 3452;

}  // namespace

const GraphReader& question8Reader() {
    // clang-format off
    static const GraphReader reader{
        .timeMarker = "Neshangar",
        .x0 = 1177,
        .axisY = 1079,
        .axisX = 1177,
        .m = 1.686,
        .lineY = 1116,
        .windows = {
            // readingOf(graph, window, count (MyT), k, c, offset): k is the marker's speed in
            // page units per count; with offset 1 the graph-point marker stands one unit
            // below the graph.
            // The whole graph: x 1177 to 1385.8.
            readingOf(kGraph, {327, 494}, {holdCount(327, 350, 0), riseCount(351, 440, 350), holdCount(441, 494, 90)}, 2.32, kBodyC, 0),
            // Up to about two units short of the highest point: x 1247, 1246.7, 1247.
            readingOf(kGraph, {568, 697}, {holdCount(568, 591, 0), riseCount(592, 661, 591), holdCount(662, 697, 70)}, 1, kBodyC, 1),
            readingOf(kGraph, {848, 929}, {holdCount(848, 871, 0), riseCount(872, 912, 871), holdCount(913, 929, 41)}, 1.7, kBodyC, 1),
            // The start, where its sentence reads it: t = 0, x = 1 m.
            readingOf(kGraph, {931, 1175}, {holdCount(931, 1175, 0)}, 1, kBodyC, 1),
            // To the same place, a pause, and on to x 1385.
            readingOf(kGraph, {2083, 2522}, {holdCount(2083, 2106, 0), riseCount(2107, 2176, 2106), holdCount(2177, 2255, 70),
                                   riseCount(2256, 2393, 2255, 70), holdCount(2394, 2522, 208)}, 1, kBodyC, 1),
        }};
    // clang-format on
    return reader;
}

void question8Code(drawing::DrawingPage& page) {
    setGuideLineWidth(page);
    runGraphReader(page, question8Reader());
}

std::vector<ElementWindow> question8Windows() { return {{"graph reader", windowFrames(question8Reader())}}; }

std::vector<MovedObject> question8Moves() { return movesOf(question8Reader()); }

}  // namespace zv::content
