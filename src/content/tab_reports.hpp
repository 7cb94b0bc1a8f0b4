#pragma once
// What each question page reports as its tab: the tab of its spread menu that stands
// for the page with each explanation variant, and the page's tab group (its place on
// its spread). Read by the page's SelectTab; derived from the menus' tab tables and
// the register's rows.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace zv::content {

struct TabReport {
    int question = 0;  // 1 to 10
    std::string_view page;
    std::array<int, 3> tabs{};  // by variant 0, 1, 2; 0 where the page keeps the tab it holds
    int group = 0;
    bool everyVariant = false;  // the one tab, whatever the variant (questions 1 and 2)
};

// Questions 1 to 10 in order.
const std::vector<TabReport>& tabReports();
// The report of question 1 to 10; a std::out_of_range for any other number.
const TabReport& tabReportOf(int question);

// The tab that the report writes with explanation variant `variant`; none for a
// variant that the page does not know (it keeps the tab it holds).
std::optional<int> reportedTab(const TabReport& report, double variant);

}  // namespace zv::content
