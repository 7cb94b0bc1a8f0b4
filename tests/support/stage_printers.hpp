#pragma once
// How a failed comparison prints the stage's values.

#include <ostream>

#include "stage/display_object.hpp"

namespace zv::stage {

inline void PrintTo(const ColorTransform& t, std::ostream* out) {
    *out << "{multipliers r " << t.redMultiplier << " g " << t.greenMultiplier << " b " << t.blueMultiplier << " a "
         << t.alphaMultiplier << ", offsets r " << t.redOffset << " g " << t.greenOffset << " b " << t.blueOffset
         << " a " << t.alphaOffset << "}";
}

}  // namespace zv::stage
