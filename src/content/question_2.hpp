#pragma once
// Question 2, the displacement vector: a body moves along a curved path and, part
// of the way along, an arrow from its starting point follows it.

#include <vector>

#include "content/question_script.hpp"

namespace zv::content {

const std::vector<Element>& question2Elements();

}  // namespace zv::content
