/*
 * Holds the table that ties each place in a command record to a name and a page field, with a
 * lookup by name and the joining of a record into text. The row number is the position itself:
 * storeRecord in the controller link indexes the table directly and writes through each non-null
 * field pointer. CommandRecord::split is the reverse of joinRecord for texts without commas,
 * except that empty ones come back as placeholders.
 */
#include "link/record_positions.hpp"

#include <algorithm>
#include <cctype>

namespace zv::link {

using player::PageState;

const std::array<RecordPosition, kPositions>& recordPositions() {
    // Rows must stay in record order, since moving one sends its number to another page field. The
    // count must stay at kPositions too: a missing row would leave a null name at the end, which
    // positionNamed cannot turn into a string_view.
    static const std::array<RecordPosition, kPositions> positions = {{
        {"", false, nullptr, "ignored"},
        {"XL", false, &PageState::XL, "device-view x of the left copy"},
        {"YL", false, &PageState::YL, "device-view y of the left copy"},
        {"RL", false, &PageState::RL, "stored, unused"},
        {"XR", false, &PageState::XR, "device-view x of the right copy"},
        {"YR", false, &PageState::YR, "device-view y of the right copy"},
        {"RR", false, &PageState::RR, "stored, unused"},
        {"B1", false, &PageState::B1, "1 shows beam layer 1 in device view"},
        {"B2", false, &PageState::B2, "1 shows beam layer 2 in device view"},
        {"B3", false, &PageState::B3, "1 shows beam layer 3 in device view"},
        {"B4", false, &PageState::B4, "1 shows beam layer 4 in device view"},
        {"Du", false, &PageState::Du, "movement command code (bumps the movement stamp)"},
        {"Jahat", false, &PageState::Jahat,
         "tab command direction: 0 none, 1 left, 2 right, 3 up, 4 down (bumps the tab stamp)"},
        {"ReportedTabN", false, &PageState::ReportedTabN, "tab the tab command moves from (bumps the tab stamp)"},
        {"LoopKaghaz", false, &PageState::LoopKaghaz, "paper-loop flag, in device view"},
        {"DirectView", false, &PageState::DirectView, "view: 0 device view, 1 monitor view"},
        {"LanguageN", false, &PageState::LanguageN, "language: 1 English, 2 Persian, 3 Arabic"},
        {"MoviePath", true, nullptr, "a movie path, stored, unused"},
        {"ReportedDuTime", false, &PageState::ReportedDuTime, "movement stamp"},
        {"ReportedJahatTime", false, &PageState::ReportedJahatTime, "tab stamp"},
        {"LogoAndSitePrePath", true, nullptr, "folder prefix of the overlay files, e.g. C:\\Overlays\\"},
        {"RunOnLineClass", false, &PageState::RunOnLineClass,
         "1, in monitor view: a step back in the first sentence holds the page"},
        {"RunPlayVideo", false, &PageState::RunPlayVideo, "stored, unused"},
        {"SpinChange", false, &PageState::SpinChange, "non-zero: the status line reports tab and tab group as 1"},
        {"ExplainType", false, nullptr, "explanation variant 0, 1 or 2, taken on frame 1"},
        {"TabNumG", false, nullptr, "tab group to report"},
        {"TirvoTime", false, &PageState::TirvoTime, "stored, unused"},
    }};
    return positions;
}

std::optional<std::size_t> positionNamed(std::string_view name) {
    // The casts to unsigned char are needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    const auto& positions = recordPositions();
    // Starting at 1 skips the empty name of position 0, so an empty query finds nothing instead of
    // the ignored position.
    for (std::size_t k = 1; k < kPositions; ++k)
        if (same(name, positions[k].name)) return k;
    return std::nullopt;
}

std::string joinRecord(const Record& record) {
    std::string text;
    // Writes 26 commas even when entries are empty, which keeps later entries in place. Nothing is
    // escaped, so a comma inside an entry would shift all those after it by one.
    for (std::size_t k = 0; k < kPositions; ++k) {
        if (k > 0) text += ',';
        text += record[k];
    }
    return text;
}

}  // namespace zv::link
