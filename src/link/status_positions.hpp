#pragma once
// The status line's 70 positions: where each value comes from and its name. The
// book writes its status line by this table and the controller reads it back by
// it.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "player/page_state.hpp"

namespace zv::link {

inline constexpr std::size_t kStatusValues = 70;
// Where the echoes of the two stamps stand, counted from 1.
inline constexpr std::size_t kTabEcho = 1, kMovementEcho = 63;

enum class StatusSource {
    Field,      // the field's integer reading
    Range,      // the field's reading plus that of the start position of its side and axis
    TabReport,  // the field's reading, or 1 while SpinChange is non-zero
    State,      // the page state as it stands
    Width,      // the display's
    Height,
    Fixed,
};

struct StatusPosition {
    const char* name;
    StatusSource source;
    double player::PageState::* value = nullptr;
    const char* field = nullptr;
    const char* start = nullptr;  // Range: the start-position field
    int fixed = 0;
};

const std::array<StatusPosition, kStatusValues>& statusPositions();

// A status line read back: its values, position 1 first, and its prompt text.
struct StatusLine {
    std::array<long long, kStatusValues> values{};
    std::string prompt;
    long long at(std::size_t position) const { return values.at(position - 1); }
};

// Nothing when the text is not such a line, exactly as the book writes it.
std::optional<StatusLine> parseStatusLine(std::string_view text);

}  // namespace zv::link
