#include "content/tab_reports.hpp"

#include <stdexcept>
#include <string>

namespace zv::content {

const std::vector<TabReport>& tabReports() {
    // Questions 1 and 2 report their one tab whatever the variant; 4, 8 and 9 know
    // only the variants that their tabs play.
    static const std::vector<TabReport> all = {
        {1, "page0_1_1_M", {1, 1, 1}, 1, true}, {2, "page0_1_2_M", {2, 2, 2}, 2, true},
        {3, "page0_1_3_M", {3, 4, 5}, 3},    {4, "page0_1_4_M", {0, 6, 7}, 4},
        {5, "page0_1_5_M", {8, 9, 10}, 5},   {6, "page2_3_1_M", {1, 2, 3}, 1},
        {7, "page2_3_2_M", {4, 5, 6}, 2},    {8, "page2_3_3_M", {0, 7, 8}, 3},
        {9, "page2_3_4_M", {0, 9, 10}, 4},   {10, "page2_3_5_M", {11, 12, 13}, 5},
    };
    return all;
}

const TabReport& tabReportOf(int question) {
    if (question < 1 || question > static_cast<int>(tabReports().size()))
        throw std::out_of_range("no question " + std::to_string(question));
    return tabReports()[static_cast<std::size_t>(question - 1)];
}

std::optional<int> reportedTab(const TabReport& report, double variant) {
    if (report.everyVariant) return report.tabs[0];
    for (int v = 0; v < 3; ++v)
        if (variant == v && report.tabs[static_cast<std::size_t>(v)] != 0) return report.tabs[static_cast<std::size_t>(v)];
    return std::nullopt;
}

}  // namespace zv::content
