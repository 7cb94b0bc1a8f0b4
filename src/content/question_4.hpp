#pragma once
// Question 4, average speed: a body travels along a curve to its end.

#include <vector>

#include "content/question_script.hpp"

namespace zv::content {

const std::vector<Element>& question4Elements();

}  // namespace zv::content
