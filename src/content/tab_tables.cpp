/*
 * Holds the tabs of both spread menus as constant tables and answers simple queries on them. The
 * menu pages build their buttons and handlers from these rows, and the tab reports derive each
 * question's tabs from the same rows, so one edit here changes both. Several tabs may name the
 * same question page with different variants.
 */
#include "content/tab_tables.hpp"

#include <algorithm>

namespace zv::content {

const SpreadMenu& firstSpreadMenu() {
    // After the tab number, button, caption and page come the variant, the group and four caption
    // scales. Tab 6 thus plays page0_1_4_M with variant 1 in group 4. Rows that share a page must
    // share its group, because the tab report keeps only one.
    static const SpreadMenu m{
        "page0_1_D",
        {
            {1, "page0_1_1_B", "Text0_1_1", "page0_1_1_M", 1, 1, 0.8, 0.8, 0.9, 0.9},
            {2, "page0_1_2_B", "Text0_1_2", "page0_1_2_M", 1, 2, 0.8, 0.7, 0.9, 0.8},
            {3, "page0_1_3_B", "Text0_1_3", "page0_1_3_M", 0, 3, 0.8, 0.8, 0.9, 0.9},
            {4, "page0_1_4_B", "Text0_1_4", "page0_1_3_M", 1, 3, 0.8, 0.8, 0.9, 0.9},
            {5, "page0_1_5_B", "Text0_1_5", "page0_1_3_M", 2, 3, 0.8, 0.8, 0.9, 0.9},
            {6, "page0_1_6_B", "Text0_1_6", "page0_1_4_M", 1, 4, 0.4, 0.8, 0.5, 0.9},
            {7, "page0_1_7_B", "Text0_1_7", "page0_1_4_M", 2, 4, 0.4, 0.8, 0.5, 0.9},
            {8, "page0_1_8_B", "Text0_1_8", "page0_1_5_M", 0, 5, 0.8, 0.8, 0.9, 0.9},
            {9, "page0_1_9_B", "Text0_1_9", "page0_1_5_M", 1, 5, 0.8, 0.8, 0.9, 0.9},
            {10, "page0_1_10_B", "Text0_1_10", "page0_1_5_M", 2, 5, 0.8, 0.8, 0.9, 0.9},
        }};
    return m;
}

const SpreadMenu& secondSpreadMenu() {
    // Tab numbers start again at 1 here, so a number in m_TabNum identifies a tab only together
    // with its menu. They must also match the rows of secondMenuDirections.
    static const SpreadMenu m{
        "page2_3_D",
        {
            {1, "page2_3_1_B", "Text2_3_1", "page2_3_1_M", 0, 1, 0.8, 0.8, 0.9, 0.9},
            {2, "page2_3_2_B", "Text2_3_2", "page2_3_1_M", 1, 1, 0.8, 0.8, 0.9, 0.9},
            {3, "page2_3_3_B", "Text2_3_3", "page2_3_1_M", 2, 1, 0.8, 0.8, 0.9, 0.9},
            {4, "page2_3_4_B", "Text2_3_4", "page2_3_2_M", 0, 2, 0.8, 0.8, 0.9, 0.9},
            {5, "page2_3_5_B", "Text2_3_5", "page2_3_2_M", 1, 2, 0.8, 0.8, 0.9, 0.9},
            {6, "page2_3_6_B", "Text2_3_6", "page2_3_2_M", 2, 2, 0.8, 0.8, 0.9, 0.9},
            {7, "page2_3_7_B", "Text2_3_7", "page2_3_3_M", 1, 3, 0.8, 0.8, 0.9, 0.8},
            {8, "page2_3_8_B", "Text2_3_8", "page2_3_3_M", 2, 3, 0.8, 0.8, 0.9, 0.8},
            {9, "page2_3_9_B", "Text2_3_9", "page2_3_4_M", 1, 4, 0.7, 0.6, 0.8, 0.7},
            {10, "page2_3_10_B", "Text2_3_10", "page2_3_4_M", 2, 4, 0.7, 0.6, 0.8, 0.7},
            {11, "page2_3_11_B", "Text2_3_11", "page2_3_5_M", 0, 5, 0.7, 0.5, 0.8, 0.6},
            {12, "page2_3_12_B", "Text2_3_12", "page2_3_5_M", 1, 5, 0.7, 0.5, 0.8, 0.6},
            {13, "page2_3_13_B", "Text2_3_13", "page2_3_5_M", 2, 5, 0.7, 0.5, 0.8, 0.6},
        }};
    return m;
}

const std::vector<const SpreadMenu*>& spreadMenus() {
    // The pointers stay valid because both menus are function-local statics.
    static const std::vector<const SpreadMenu*> all = {&firstSpreadMenu(), &secondSpreadMenu()};
    return all;
}

// Returns views of the names in tab order, not copies of them.
std::vector<std::string_view> tabButtons(const SpreadMenu& menu) {
    std::vector<std::string_view> buttons;
    for (const Tab& t : menu.tabs) buttons.push_back(t.button);
    return buttons;
}

// Looks through both menus and lists each variant once: page0_1_4_M gives 1 and 2, page0_1_5_M
// gives 0, 1 and 2, and a page that no tab plays gives an empty list.
std::vector<int> variantsPlayed(std::string_view page) {
    std::vector<int> variants;
    for (const auto* menu : spreadMenus())
        for (const auto& t : menu->tabs)
            if (t.page == page &&
                std::find(variants.begin(), variants.end(), t.variant) == variants.end())
                variants.push_back(t.variant);
    // Sorting makes the result independent of the order of the tabs in the tables.
    std::sort(variants.begin(), variants.end());
    return variants;
}

}  // namespace zv::content
