#include "ctl/record_positions.hpp"

#include <algorithm>
#include <cctype>

namespace zv::ctl {

const std::array<RecordPosition, kPositions>& recordPositions() {
    static const std::array<RecordPosition, kPositions> positions = {{
        {"", false, "ignored"},
        {"XL", false, "device-view x of the left copy"},
        {"YL", false, "device-view y of the left copy"},
        {"RL", false, "stored, unused"},
        {"XR", false, "device-view x of the right copy"},
        {"YR", false, "device-view y of the right copy"},
        {"RR", false, "stored, unused"},
        {"B1", false, "1 shows beam layer 1 in device view"},
        {"B2", false, "1 shows beam layer 2 in device view"},
        {"B3", false, "1 shows beam layer 3 in device view"},
        {"B4", false, "1 shows beam layer 4 in device view"},
        {"Du", false, "movement command code (bumps the movement stamp)"},
        {"Jahat", false, "tab command direction: 0 none, 1 left, 2 right, 3 up, 4 down (bumps the tab stamp)"},
        {"ReportedTabN", false, "tab the tab command moves from (bumps the tab stamp)"},
        {"LoopKaghaz", false, "paper-loop flag, in device view"},
        {"DirectView", false, "view: 0 device view, 1 monitor view"},
        {"LanguageN", false, "language: 1 English, 2 Persian, 3 Arabic"},
        {"MoviePath", true, "a movie path, stored, unused"},
        {"ReportedDuTime", false, "movement stamp"},
        {"ReportedJahatTime", false, "tab stamp"},
        {"LogoAndSitePrePath", true, "folder prefix of the overlay files, e.g. C:\\Overlays\\"},
        {"RunOnLineClass", false, "1, in monitor view: a step back in the first sentence holds the page"},
        {"RunPlayVideo", false, "stored, unused"},
        {"SpinChange", false, "non-zero: the status line reports tab and tab group as 1"},
        {"ExplainType", false, "explanation variant 0, 1 or 2, taken on frame 1"},
        {"TabNumG", false, "tab group to report"},
        {"TirvoTime", false, "stored, unused"},
    }};
    return positions;
}

std::optional<std::size_t> positionNamed(std::string_view name) {
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    const auto& positions = recordPositions();
    for (std::size_t k = 1; k < kPositions; ++k)
        if (same(name, positions[k].name)) return k;
    return std::nullopt;
}

Record splitRecord(std::string_view text) {
    Record record;
    std::size_t slot = 0;
    for (char c : text) {
        if (c == ',') {
            if (++slot == kPositions) break;
        } else {
            record[slot] += c;
        }
    }
    return record;
}

std::string joinRecord(const Record& record) {
    std::string text;
    for (std::size_t k = 0; k < kPositions; ++k) {
        if (k > 0) text += ',';
        text += record[k];
    }
    return text;
}

}  // namespace zv::ctl
