/*
 * Redraws one frame of a position-time figure from the page's current frame number. runGraphReader
 * looks for the window holding that frame, then either reads its graphs or clears the figure away.
 * A reading is a chain in which each step uses the last one's result: count to MyT, to the time
 * marker, to a point on each graph, to guide lines and bodies. The window and move lists are
 * derived from the same reader, so the content checks see the frames that the drawing uses.
 */
#include "content/graph_reader.hpp"

#include <algorithm>

#include "drawing/drawing_page.hpp"
#include "drawing/vector_drawings.hpp"

namespace zv::content {
namespace {

constexpr std::uint32_t kGuideColor = 0xFF0000;
constexpr double kBodyRadius = 20;

// The point markers of every window, in the order they are first read.
std::vector<std::string_view> pointMarkersOf(const GraphReader& reader) {
    // A marker shared by several graphs or windows is kept once, at its first reading, which also
    // fixes the order of parking and of movesOf.
    std::vector<std::string_view> markers;
    for (const auto& w : reader.windows)
        for (const auto& g : w.graphs)
            if (std::find(markers.begin(), markers.end(), g.pointMarker) == markers.end())
                markers.push_back(g.pointMarker);
    return markers;
}

std::size_t mostGraphs(const GraphReader& reader) {
    std::size_t n = 0;
    for (const auto& w : reader.windows) n = std::max(n, w.graphs.size());
    return n;
}

void read(drawing::DrawingPage& page, const GraphReader& reader, const GraphWindow& w) {
    page.drawings.MyT = rampValue(w.count, page.currentFrame());
    // The graph is read at the x that moveMarker returns, not at the computed one. With x0 = 50, k
    // = 2 and MyT = 10 the marker is sent to x = 70.
    stage::Point time =
        moveMarker(page, reader.timeMarker, reader.x0 + w.k * page.drawings.MyT, reader.axisY);
    std::vector<stage::Point> points;
    for (const auto& g : w.graphs) {
        // Pt keeps the curve's own point, without the offset, and after the loop it is the last
        // graph's. The guide lines and bodies follow the offset marker position instead.
        page.drawings.Pt = drawing::PointOnCurveByX(time.x, g.graph);
        points.push_back(moveMarker(page, g.pointMarker, page.drawings.Pt.x, page.drawings.Pt.y + w.offset));
    }
    const auto n = static_cast<std::int32_t>(points.size());
    for (std::int32_t i = 0; i < n; ++i) drawGuideLine(page, i + 1, time, points[i]);
    for (std::int32_t i = 0; i < n; ++i)
        drawGuideLine(page, n + i + 1, {reader.axisX, points[i].y}, points[i]);
    // The minus sign turns a falling y into a rising x when m is positive: with c = 400 and m = 2,
    // y = 150 puts the body at 100 and y = 140 at 120.
    for (std::int32_t i = 0; i < n; ++i)
        drawing::DrawCircle(page, page.drawings, i + 1, w.c - reader.m * points[i].y, reader.lineY,
                            kBodyRadius, w.graphs[i].bodyColor, 1);
}

void park(drawing::DrawingPage& page, const GraphReader& reader) {
    moveMarker(page, reader.timeMarker, kParkingPosition.x, kParkingPosition.y);
    for (auto marker : pointMarkersOf(reader))
        moveMarker(page, marker, kParkingPosition.x, kParkingPosition.y);
    const auto n = static_cast<std::int32_t>(mostGraphs(reader));
    for (std::int32_t i = 1; i <= 2 * n; ++i) drawing::RemoveLine(page, page.drawings, i);
    for (std::int32_t i = 1; i <= n; ++i) drawing::RemoveCircle(page, page.drawings, i);
}

}  // namespace

GraphWindow readingOf(const GraphRead& graph, FrameRange frames, Ramp count, double k, double c, double offset) {
    return {.frames = frames, .count = std::move(count), .k = k, .c = c, .offset = offset, .graphs = {graph}};
}

// Both end frames belong to the window. The pointer leads into the reader's own vector, so it must
// not outlive the reader or a change to its windows.
const GraphWindow* windowAt(const GraphReader& reader, int frame) {
    for (const auto& w : reader.windows)
        if (w.frames.first <= frame && frame <= w.frames.last) return &w;
    return nullptr;
}

std::vector<FrameRange> windowFrames(const GraphReader& reader, std::size_t graphs) {
    std::vector<FrameRange> out;
    for (const auto& w : reader.windows)
        if (w.graphs.size() >= graphs) out.push_back(w.frames);
    return out;
}

std::vector<MovedObject> movesOf(const GraphReader& reader) {
    std::vector<MovedObject> out = {{.object = reader.timeMarker, .mover = "graph reader", .frames = windowFrames(reader)}};
    for (std::string_view marker : pointMarkersOf(reader)) {
        MovedObject m{.object = marker, .mover = "graph reader"};
        // any_of lists a window once for a marker, even when several of its graphs share that
        // marker.
        for (const auto& w : reader.windows)
            if (std::any_of(w.graphs.begin(), w.graphs.end(), [&](const GraphRead& g) { return g.pointMarker == marker; }))
                m.frames.push_back(w.frames);
        out.push_back(std::move(m));
    }
    return out;
}

// Must run before the frame's reading, because drawGuideLine takes Thickness at the moment it
// draws.
void setGuideLineWidth(drawing::DrawingPage& page) {
    if (!page.wasPlaced("DirectViewV")) return;
    if (page.fieldInt("DirectViewV") == 0) page.drawings.Thickness = 3;
}

void runGraphReader(drawing::DrawingPage& page, const GraphReader& reader) {
    if (const GraphWindow* w = windowAt(reader, page.currentFrame()))
        read(page, reader, *w);
    else
        park(page, reader);
}

stage::Point moveMarker(drawing::DrawingPage& page, std::string_view marker, double x, double y) {
    if (!page.wasPlaced(marker)) return {x, y};
    stage::ObjectPtr m = page.placed(marker);
    m->setX(x);
    m->setY(y);
    return {m->x(), m->y()};
}

void drawGuideLine(drawing::DrawingPage& page, std::int32_t index, stage::Point from,
                   stage::Point to) {
    drawing::DrawLine(page, page.drawings, index, from.x, from.y, to.x, to.y, page.drawings.Thickness, kGuideColor,
                      0x000000, 0, 1, 0, true, 1, 1);
}

}  // namespace zv::content
