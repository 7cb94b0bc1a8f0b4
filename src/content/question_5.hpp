#pragma once
// Question 5, average velocity: a vector's tail stays near the start of a path
// while its head draws back along the path and returns, with 1 over the head's
// parameter written beside it in Persian digits.

#include <vector>

#include "content/question_script.hpp"

namespace zv::content {

const std::vector<Element>& question5Elements();

// 1 / MyT to two decimals, taken as a number again: what the number shows.
double reciprocalInHundredths(double MyT);

}  // namespace zv::content
