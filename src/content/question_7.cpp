#include "content/question_7.hpp"

#include "content/graph_reader.hpp"
#include "drawing/drawing_page.hpp"
#include "drawing/vector_drawings.hpp"

namespace zv::content {
namespace {

const GraphRead kGraph{"CurveCircle", {1196.7, 485.7, 1251.7, 482, 1314.2, 566.75, 1353.35, 672.6}, 0xFF6600};

// The second figure: the positions of two bodies read at one instant.
constexpr FrameRange kSecondFigure{786, 905};
constexpr FrameRange kAcross{816, 905};         // guide lines 4 and 5, from its position axis
constexpr stage::Point kInstant{1920, 640};     // NeshangarD, on the figure's time axis
constexpr double kUpperY = 523, kLowerY = 595;  // CurveCircleE, CurveCircleD
constexpr double kFigureAxisX = 1811;           // the figure's position axis
// Where NeshangarD waits outside the figure: not the parking position.
constexpr stage::Point kInstantAside{-200, -100};

bool holds(FrameRange r, int f) {
    return f >= r.first && f <= r.last;
}

void secondFigure(drawing::DrawingPage& page) {
    const int f = page.currentFrame();
    if (!holds(kSecondFigure, f)) {
        moveMarker(page, "NeshangarD", kInstantAside.x, kInstantAside.y);
        for (int i : {3, 4, 5}) drawing::RemoveLine(page, page.drawings, i);
        moveMarker(page, "CurveCircleE", kParkingPosition.x, kParkingPosition.y);
        moveMarker(page, "CurveCircleD", kParkingPosition.x, kParkingPosition.y);
        return;
    }
    const stage::Point instant = moveMarker(page, "NeshangarD", kInstant.x, kInstant.y);
    const stage::Point upper = moveMarker(page, "CurveCircleE", instant.x, kUpperY);
    const stage::Point lower = moveMarker(page, "CurveCircleD", instant.x, kLowerY);
    // Up from the time axis, past the lower point, to the upper one.
    drawGuideLine(page, 3, instant, {instant.x, upper.y});
    if (holds(kAcross, f)) {
        drawGuideLine(page, 4, {kFigureAxisX, upper.y}, {instant.x, upper.y});
        drawGuideLine(page, 5, {kFigureAxisX, lower.y}, {instant.x, lower.y});
    } else {
        drawing::RemoveLine(page, page.drawings, 4);
        drawing::RemoveLine(page, page.drawings, 5);
    }
}

}  // namespace

const GraphReader& question7Reader() {
    static const GraphReader reader{
        .timeMarker = "Neshangar",
        .x0 = 1197,
        .axisY = 538,
        .axisX = 1196,
        .m = 1,
        .lineY = 610,
        // Every window plays the same reading: after a hold the marker runs the graph's
        // whole width in 90 frames (x 1197 to 1350) and stays at its end.
        .windows = {
            readingOf(kGraph, {327, 494}, {holdCount(327, 350, 0), riseCount(351, 440, 350), holdCount(441, 494, 90)}, 1.7, 2196),
            readingOf(kGraph, {657, 784}, {holdCount(657, 680, 0), riseCount(681, 770, 680), holdCount(771, 784, 90)}, 1.7, 2196),
            readingOf(kGraph, {1145, 1421},
                      {holdCount(1145, 1243, 0), riseCount(1244, 1333, 1243), holdCount(1334, 1421, 90)}, 1.7, 2196),
        }};
    return reader;
}

void question7Code(drawing::DrawingPage& page) {
    setGuideLineWidth(page);
    runGraphReader(page, question7Reader());
    secondFigure(page);
}

std::vector<ElementWindow> question7Windows() {
    return {{"graph reader", windowFrames(question7Reader())},
            {"guide line 3", {kSecondFigure}},
            {"guide lines 4 and 5", {kAcross}}};
}

std::vector<MovedObject> question7Moves() {
    std::vector<MovedObject> moves = movesOf(question7Reader());
    for (std::string_view marker : {"NeshangarD", "CurveCircleE", "CurveCircleD"})
        moves.push_back({.object = marker, .mover = "second figure", .frames = {kSecondFigure}});
    return moves;
}

}  // namespace zv::content
