#pragma once
// Question 10, two bodies meeting: the graph reader reads the first straight-line
// graph, then the second, then both at once with both bodies on one body line.

#include <vector>

#include "content/question_frames.hpp"

namespace zv::drawing {
class DrawingPage;
}

namespace zv::content {

// The line width, then the graph reader.
void question10Code(drawing::DrawingPage& page);

// The frames on which the graph reader reads, and those on which it reads both graphs.
std::vector<ElementWindow> question10Windows();
// The reader's markers.
std::vector<MovedObject> question10Moves();

}  // namespace zv::content
