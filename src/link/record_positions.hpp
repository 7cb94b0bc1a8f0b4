#pragma once
// The command record's 27 positions: the name that the page stores each under,
// what it holds, and what it means. The book takes records by this table and the
// controller writes them by it.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "link/command_record.hpp"
#include "player/page_state.hpp"

namespace zv::link {

inline constexpr std::size_t kMovementCode = 11, kDirection = 12, kFromTab = 13, kMovementStamp = 18,
                             kTabStamp = 19;

struct RecordPosition {
    const char* name;  // empty for position 0, which the book ignores
    bool text;         // 17 and 20 are taken as they stand; the rest are numbers
    // The page field a number is stored in as it is read; none for 0, the two
    // texts, and 24 and 25, which are taken only under their own conditions.
    double player::PageState::* field;
    const char* meaning;
};

const std::array<RecordPosition, kPositions>& recordPositions();

// The position of a name, compared without regard to case.
std::optional<std::size_t> positionNamed(std::string_view name);

// A record as a controller writes it: each position's text, joined by commas.
using Record = std::array<std::string, kPositions>;
std::string joinRecord(const Record& record);

}  // namespace zv::link
