#pragma once
// The book's status line: a blank, 70 whole numbers each followed by a blank, then
// "[", the page's prompt text and "] ".

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zv::ctl {

inline constexpr std::size_t kStatusValues = 70;

// The name of each value, position 1 first.
const std::array<const char*, kStatusValues>& statusNames();

struct StatusLine {
    std::array<long long, kStatusValues> values{};
    std::string prompt;
};

// Nothing when the text is not such a line.
std::optional<StatusLine> parseStatusLine(std::string_view text);

}  // namespace zv::ctl
