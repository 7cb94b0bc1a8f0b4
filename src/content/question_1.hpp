#pragma once
// Question 1, the position vector: a body moves along a curved path while an
// arrow from a fixed origin follows it.

#include <vector>

#include "content/question_script.hpp"

namespace zv::content {

const std::vector<Element>& question1Elements();

}  // namespace zv::content
