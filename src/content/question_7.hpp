#pragma once
// Question 7, displacement on a falling position-time graph: the graph reader in
// three windows, then a second figure in which two positions are read at one
// instant. All of it is the script's code: the element table has no drawing kind
// for guide lines or placed markers.

#include <vector>

#include "content/question_frames.hpp"

namespace zv::drawing {
class DrawingPage;
}

namespace zv::content {

struct GraphReader;

const GraphReader& question7Reader();
// Line width, the graph reader, then the second figure.
void question7Code(drawing::DrawingPage& page);
// The windows of the reader and of the second figure's guide lines, and the markers
// that both move, for the content checks.
std::vector<ElementWindow> question7Windows();
std::vector<MovedObject> question7Moves();

}  // namespace zv::content
