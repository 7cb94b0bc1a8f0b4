#pragma once
// Question 9, a parabola-shaped position-time graph: the graph reader runs over it in
// eight windows, and a card of the three instants is kept on top of the page while
// the third reading stands at the graph's end, and taken off the page elsewhere.

#include <vector>

#include "content/question_frames.hpp"

namespace zv::drawing {
class DrawingPage;
}

namespace zv::content {

// The line width, the graph reader, then the card.
void question9Code(drawing::DrawingPage& page);

// The frames on which the graph reader reads and the card is kept on top, by element.
std::vector<ElementWindow> question9Windows();
// The reader's markers and the card, which the script restacks.
std::vector<MovedObject> question9Moves();

}  // namespace zv::content
