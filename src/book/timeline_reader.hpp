#pragma once
// Reads a symbol's timeline: its frames, labels, placed objects with their frame
// spans and, for a page built on a shared file, the shared objects with the page's
// overrides.

#include <string>

#include "book/checked_json.hpp"
#include "book/object_reader.hpp"
#include "book/object_description.hpp"

namespace zv::book {

// `entry` is the book file's entry for the symbol: the path of its timeline file
// (relative to the book folder) or the timeline itself.
TimelineDescription readTimeline(const std::string& symbol, const JsonRef& entry,
                          const AuthoredContext& context);

}  // namespace zv::book
