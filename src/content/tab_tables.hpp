#pragma once
// The tabs of the two spread menus: for each tab its button and caption, the
// question page it plays with which explanation variant, its tab group and the
// caption factors of its selected and unselected state.

#include <string_view>
#include <vector>

namespace zv::content {

struct Tab {
    int tab = 0;
    std::string_view button;
    std::string_view caption;
    std::string_view page;
    int variant = 0;
    int group = 0;
    double selectedX = 0, selectedY = 0, unselectedX = 0, unselectedY = 0;
};

struct SpreadMenu {
    std::string_view page;
    std::vector<Tab> tabs;  // tab 1 first
};

const SpreadMenu& firstSpreadMenu();
const SpreadMenu& secondSpreadMenu();
const std::vector<const SpreadMenu*>& spreadMenus();

// The menu's tab buttons, tab 1 first.
std::vector<std::string_view> tabButtons(const SpreadMenu& menu);

// The explanation variants with which some tab plays a question page, in rising order.
std::vector<int> variantsPlayed(std::string_view page);

}  // namespace zv::content
