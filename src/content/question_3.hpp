#pragma once
// Question 3, distance and displacement: a body travels part of a path and the
// stretch it travelled is lit; a body rides a curve, then the same curve
// straightened into a segment; a body goes once around a closed loop; a path
// between two fixed points is lit, then the vector that joins them.

#include <vector>

#include "content/question_script.hpp"

namespace zv::content {

const std::vector<Element>& question3Elements();

}  // namespace zv::content
