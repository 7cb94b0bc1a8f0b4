/*
 * Splits a record in one pass into slots already filled with placeholders.
 */
#include "link/command_record.hpp"

#include "stage/numbers.hpp"

namespace zv::link {

CommandRecord::CommandRecord() {
    for (std::size_t k = 0; k < kPositions; ++k) slots_[k] = "s" + std::to_string(k);
}

CommandRecord CommandRecord::split(std::string_view text) {
    CommandRecord record;
    std::size_t slot = 0;
    std::size_t fieldStart = 0;
    // Running to `i == text.size()` closes the last field without a comma: "5,,7" gives "5", "s1",
    // "7", and later slots keep their placeholders. Fields past the last position are dropped.
    for (std::size_t i = 0; i <= text.size() && slot < kPositions; ++i) {
        if (i == text.size() || text[i] == ',') {
            if (i > fieldStart) {
                record.slots_[slot] = std::string(text.substr(fieldStart, i - fieldStart));
                record.given_[slot] = true;
            }
            ++slot;
            fieldStart = i + 1;
        }
    }
    return record;
}

std::int32_t CommandRecord::number(std::size_t position) const { return stage::readInt(text(position)); }

}  // namespace zv::link
