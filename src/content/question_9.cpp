#include "content/question_9.hpp"

#include "content/graph_reader.hpp"
#include "drawing/drawing_page.hpp"

namespace zv::content {
namespace {

constexpr std::string_view kCard = "S2_3_4";
constexpr FrameRange kCardOnTop{949, 1040};  // the last 92 frames of the third reading

const GraphReader& reader() {
    // Rises to its highest point near x 117.7, crosses the time axis near x 218.8.
    static const GraphRead graph{"CurveCircle", {42.4, 350.15, 162.95, -7.8, 127.35, 405.55, 288.3, 453.15}, 0xFF6600};
    // Every window reads the one graph; they differ in frames, count, k (time marker
    // x = 42.5 + k * count) and c (body x = c - 1.56 * graph-point marker's y).
    // 2.72 a frame runs the marker over the whole graph in 90 frames; 1 a frame takes
    // it to x 119.5, next to the highest point, in 77.
    // clang-format off
    static const GraphReader r{
        .timeMarker = "Neshangar", .x0 = 42.5, .axisY = 399, .axisX = 42.5, .m = 1.56, .lineY = 460,
        .windows = {
            readingOf(graph, {127, 294}, {holdCount(127, 150, 0), riseCount(151, 240, 150), holdCount(241, 294, 90)}, 2.72, 1117),
            readingOf(graph, {434, 573}, {holdCount(434, 457, 0), riseCount(458, 534, 457), holdCount(535, 573, 77)}, 1, 1117),
            readingOf(graph, {822, 1040}, {holdCount(822, 845, 0), riseCount(846, 935, 845), holdCount(936, 1040, 90)}, 2.72, 1117),
            // To the highest point, a stay there, then on nearly to the graph's end.
            readingOf(graph, {1197, 1642}, {holdCount(1197, 1209, 0), riseCount(1210, 1286, 1209), holdCount(1287, 1353, 77),
                                  riseCount(1354, 1520, 1353, 77), holdCount(1521, 1642, 244)}, 1, 1117),
            readingOf(graph, {1646, 1813}, {holdCount(1646, 1669, 0), riseCount(1670, 1759, 1669), holdCount(1760, 1813, 90)}, 2.72, 1117),
            // From the highest point to just short of the time axis; its body 7 units further left.
            readingOf(graph, {1867, 2016}, {holdCount(1867, 1890, 77), riseCount(1891, 1987, 1890, 77), holdCount(1988, 2016, 174)}, 1, 1110),
            // Windows 7 and 8 adjoin: the marker goes straight back to the start.
            readingOf(graph, {2027, 2176}, {holdCount(2027, 2050, 0), riseCount(2051, 2140, 2050), holdCount(2141, 2176, 90)}, 2.72, 1117),
            readingOf(graph, {2177, 2377}, {holdCount(2177, 2200, 0), riseCount(2201, 2290, 2200), holdCount(2291, 2377, 90)}, 2.72, 1117),
        }};
    // clang-format on
    return r;
}

// The card on top of everything, the body that the reader has just drawn included;
// off the page elsewhere. Only while it is a child of the page: never placed, or
// already off, it is left alone.
void keepCardOnTop(drawing::DrawingPage& page) {
    if (!page.wasPlaced(kCard)) return;
    stage::ObjectPtr card = page.placed(kCard);
    if (!page.hasChild(*card)) return;
    const int f = page.currentFrame();
    if (f >= kCardOnTop.first && f <= kCardOnTop.last)
        page.setChildIndex(*card, page.numChildren() - 1);
    else
        page.removeChild(*card);
}

}  // namespace

void question9Code(drawing::DrawingPage& page) {
    setGuideLineWidth(page);
    runGraphReader(page, reader());
    keepCardOnTop(page);
}

std::vector<MovedObject> question9Moves() {
    std::vector<MovedObject> moves = movesOf(reader());
    moves.push_back({.object = kCard, .mover = "script", .frames = {kCardOnTop}, .marker = false});
    return moves;
}

std::vector<ElementWindow> question9Windows() {
    return {{"graph reader", windowFrames(reader())}, {std::string(kCard), {kCardOnTop}}};
}

}  // namespace zv::content
