#pragma once
// How the symbols place one another: the order to build their timelines in, with
// the limits that keep a book's display tree small enough to build and walk.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "book/object_description.hpp"

namespace zv::book {

// A symbol places clips of other symbols at most this many levels deep, the symbol
// itself counting as the first.
inline constexpr int kMaxSymbolNesting = 32;
// A symbol's timeline places at most this many objects over all its frames, with
// children and with everything its clips' symbols place in turn.
inline constexpr std::uint64_t kMaxPlacedObjects = 200000;

// The symbols, each after the symbols it places. A symbol that places itself, deeper
// nesting and more objects than the limits are AuthoredErrors at the clip that
// goes too far. Works without recursion, so a long chain cannot exhaust the stack.
std::vector<std::string> placementOrder(
    const std::map<std::string, const TimelineDescription*, std::less<>>& symbols);

}  // namespace zv::book
