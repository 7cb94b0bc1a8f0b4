/*
 * Builds one report per question by joining the register's rows with the tabs of the question's
 * menu, once on first use. Lookups by question and by variant then read that list.
 */
#include "content/tab_reports.hpp"

#include <stdexcept>
#include <string>

#include "content/book_register.hpp"

namespace zv::content {

const std::vector<TabReport>& tabReports() {
    static const std::vector<TabReport> all = [] {
        std::vector<TabReport> out;
        for (const PageRow& row : bookRegister()) {
            if (row.menu) continue;
            TabReport r{row.question, row.page, {}, 0, row.oneTab};
            for (const Tab& t : menuOf(row.question).tabs) {
                // A page can own several tabs. For page0_1_4_M, tabs 6 and 7 carry variants 1 and
                // 2, which gives {0, 6, 7} and group 4.
                if (t.page != row.page) continue;
                if (t.variant >= 0 && t.variant < 3) r.tabs[static_cast<std::size_t>(t.variant)] = t.tab;
                if (row.oneTab) r.tabs.fill(t.tab);
                r.group = t.group;
            }
            out.push_back(r);
        }
        return out;
    }();
    return all;
}

const TabReport& tabReportOf(int question) {
    if (question < 1 || question > static_cast<int>(tabReports().size()))
        throw std::out_of_range("no question " + std::to_string(question));
    // Indexing by number relies on the register listing its question rows in order from 1 without
    // gaps.
    return tabReports()[static_cast<std::size_t>(question - 1)];
}

std::optional<int> reportedTab(const TabReport& report, double variant) {
    if (report.everyVariant) return report.tabs[0];
    // The variant must equal 0, 1 or 2 exactly, so 1.5 finds no tab; a stored 0 also counts as
    // none.
    for (int v = 0; v < 3; ++v)
        if (variant == v && report.tabs[static_cast<std::size_t>(v)] != 0) return report.tabs[static_cast<std::size_t>(v)];
    return std::nullopt;
}

}  // namespace zv::content
