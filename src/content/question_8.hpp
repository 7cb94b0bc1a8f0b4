#pragma once
// Question 8, a parabola-shaped position-time graph: the graph reader alone, in
// five windows, over the whole graph, three times up to just before its highest
// point, and once up to there and on to the graph's end after a pause.

#include <vector>

#include "content/question_frames.hpp"

namespace zv::drawing {
class DrawingPage;
}

namespace zv::content {

struct GraphReader;

const GraphReader& question8Reader();
// Line width, then the graph reader.
void question8Code(drawing::DrawingPage& page);
// The reader's windows and what it moves, for the content checks.
std::vector<ElementWindow> question8Windows();
std::vector<MovedObject> question8Moves();

}  // namespace zv::content
