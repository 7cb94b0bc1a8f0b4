#pragma once
// The command record as the controller writes it: 27 comma-separated positions,
// each with the name the book stores it under.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zv::ctl {

inline constexpr std::size_t kPositions = 27;
inline constexpr std::size_t kMovementCode = 11, kDirection = 12, kFromTab = 13, kMovementStamp = 18,
                             kTabStamp = 19;

struct RecordPosition {
    const char* name;  // empty for position 0, which the book ignores
    bool text;         // the two text positions; every other one is a number
    const char* meaning;
};

const std::array<RecordPosition, kPositions>& recordPositions();

// The position of a name, compared without regard to case.
std::optional<std::size_t> positionNamed(std::string_view name);

using Record = std::array<std::string, kPositions>;

// A record as the book splits it (a comma ends a position; positions after 26 are
// dropped); a position the text does not reach is empty.
Record splitRecord(std::string_view text);
std::string joinRecord(const Record& record);

}  // namespace zv::ctl
