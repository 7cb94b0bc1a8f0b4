#pragma once
// The controller's command record: one text of comma-separated positions, with no
// quoting, escapes or line structure. Only positions 0 to 26 count.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv::link {

inline constexpr const char* kCommandFile = "C:\\TempXelt\\CallVornapix.txt";
// A record is a few hundred bytes; anything near this is not one.
inline constexpr std::size_t kCommandFileCap = 64 * 1024;
inline constexpr std::size_t kPositions = 27;

class CommandRecord {
public:
    // Splits a file's text. A comma moves on to the next position; every other
    // character, line ends included, belongs to the position it stands in. A
    // position that gets no character keeps its placeholder "s" + its number.
    static CommandRecord split(std::string_view text);

    const std::string& text(std::size_t position) const { return slots_.at(position); }
    // Whether the text reached the position with a character of its own.
    bool given(std::size_t position) const { return given_.at(position); }
    // The integer reading of a position; a placeholder or any non-number reads 0.
    std::int32_t number(std::size_t position) const;

private:
    CommandRecord();
    std::array<std::string, kPositions> slots_;
    std::array<bool, kPositions> given_{};
};

}  // namespace zv::link
