#pragma once
// The tab moves of the two spread menus: for each starting tab, the tab that each
// direction code leads to, and the move itself that a menu's SelectTab hook makes
// through its menu's table (the register's menu row names it).
//
// The desktop start asks for tab 1 on a page of type 3 and for tab 0 on any other
// (the page template's start does so), so only a menu of type 3 starts with a tab
// highlighted.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace zv::player {
class QuestionPlayer;
}

namespace zv::content {

struct DirectionRow {
    std::int32_t tab = 0;
    // By direction code: 0 "bijahat" (no move), 1 left, 2 right, 3 up, 4 down.
    std::array<std::int32_t, 5> to{};
};

struct DirectionTable {
    std::vector<DirectionRow> rows;  // tab 1 first
};

const DirectionTable& firstMenuDirections();
const DirectionTable& secondMenuDirections();

// The new tab: the cell of `tab`'s row under the code's direction. A code that is not
// a whole number from 0 to 4, or a tab that is no row, leaves `tab`. One lookup,
// never repeated on its result.
std::int32_t movedTab(const DirectionTable& table, double jahat, std::int32_t tab);

// The tab move: the new tab becomes the root's current tab (m_TabNum), `showTab`
// highlights it and writes the menu's status fields, and the result is the menu's
// m_TabNum read back.
double selectTab(player::QuestionPlayer& menu, const DirectionTable& table, double jahat, std::int32_t tab,
                 const std::function<void()>& showTab);

}  // namespace zv::content
