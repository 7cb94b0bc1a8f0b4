#pragma once
// The graph reader of the position-time questions. While the page's frame lies in one
// of its windows, a time marker runs along the time axis, a graph-point marker stands
// on each graph read at the marker's time, dashed guide lines join each point to the
// time axis and to the position axis, and a body on the body line mirrors each position
// read. Outside every window the markers are parked and the drawings removed.
//
//   setGuideLineWidth(page);              // the script's first statement
//   runGraphReader(page, question8Reader());
//
// A window that reads n graphs draws, for graph i (from 0, in the window's order),
// the vertical guide line i + 1, the horizontal guide line n + i + 1 and the body
// circle i + 1: one graph gives lines 1 and 2 and circle 1. Parking takes the time
// marker and then every window's graph-point markers to (-100, -100), then removes
// the lines and bodies of the window that reads the most graphs.
//
// The markers are placed objects of the page. One that the page has never placed is
// left unmoved and the reading goes on: what draws from it uses the position it would
// have been given, so one missing marker costs its own step and nothing else.

#include <cstdint>
#include <string_view>
#include <vector>

#include "content/question_frames.hpp"
#include "content/ramp.hpp"
#include "drawing/curve_arithmetic.hpp"
#include "stage/geometry.hpp"

namespace zv::drawing {
class DrawingPage;
}

namespace zv::content {

inline constexpr stage::Point kParkingPosition{-100, -100};

// The pieces of a window's count (MyT), one unit a frame where it rises: `value`
// held on frames first..last, or frame - a + t0 on them.
constexpr RampPiece holdCount(int first, int last, double value) { return held(first, last, value); }
constexpr RampPiece riseCount(int first, int last, int a, double t0 = 0) { return rising(first, last, a, 1, t0); }

// One graph that a window reads, and the colour of the body that mirrors it.
struct GraphRead {
    std::string_view pointMarker;
    drawing::Curve graph;
    std::uint32_t bodyColor = 0xFF6600;
};

struct GraphWindow {
    FrameRange frames;
    Ramp count;
    double k = 1;       // time marker x = x0 + k * MyT
    double c = 0;       // body centre x = c - m * (graph-point marker's y)
    double offset = 0;  // added to the graph's y where the graph-point marker stands
    std::vector<GraphRead> graphs;
};

struct GraphReader {
    std::string_view timeMarker;
    double x0 = 0;
    double axisY = 0;  // the time axis, where the time marker runs
    double axisX = 0;  // the position axis, where horizontal guide lines begin
    double m = 1;
    double lineY = 0;                  // the body line
    std::vector<GraphWindow> windows;  // never overlapping
};

// A row of a reader's windows that reads the one graph.
GraphWindow readingOf(const GraphRead& graph, FrameRange frames, Ramp count, double k, double c,
                      double offset = 0);

// Guide lines 3 wide from the first run with DirectViewV reading 0; nothing sets them back.
void setGuideLineWidth(drawing::DrawingPage& page);

// The element on the page's current frame: it writes MyT and Pt when inside a window.
void runGraphReader(drawing::DrawingPage& page, const GraphReader& reader);

// The window holding `frame`, or nullptr.
const GraphWindow* windowAt(const GraphReader& reader, int frame);
// The frames of the windows that read at least `graphs` graphs, in window order: what
// the content checks take for the reader's windows.
std::vector<FrameRange> windowFrames(const GraphReader& reader, std::size_t graphs = 1);
// What the reader moves, for the content checks: its time marker on every window, each
// graph-point marker on the windows that read its graph.
std::vector<MovedObject> movesOf(const GraphReader& reader);

// Pieces for figures read at a fixed instant (question 7's second figure).
// Sets the marker's x, then its y; returns where it then stands, or (x, y) when the
// page has never placed it.
stage::Point moveMarker(drawing::DrawingPage& page, std::string_view marker, double x, double y);
// A dashed guide line from `from` (where its dashes begin) to `to`, `Thickness` wide,
// at the bottom of the page.
void drawGuideLine(drawing::DrawingPage& page, std::int32_t index, stage::Point from,
                   stage::Point to);

}  // namespace zv::content
