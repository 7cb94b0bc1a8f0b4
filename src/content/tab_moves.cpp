/*
 * Moves a menu's current tab by table lookup. A menu passes its own table and a direction code to
 * selectTab, which finds the new tab with movedTab, stores it in the root and has the menu redraw
 * itself. The tables hold plain tab numbers, so they must be kept in step with the tab lists of
 * the menus.
 */
#include "content/tab_moves.hpp"

#include "player/question_player.hpp"
#include "shell/app_root.hpp"
#include "stage/numbers.hpp"

namespace zv::content {

// Where a direction leads nowhere a cell holds its own row's tab. The cells follow
// no formula, and the tables are not symmetric.
const DirectionTable& firstMenuDirections() {
    // Each row must be read from its own starting tab: down from 4 leads to 6, but up from 6 leads
    // to 3.
    static const DirectionTable t{
                                  {
                                      // tab, {bijahat, left, right, up, down}
                                      {1, {1, 1, 1, 1, 2}},
                                      {2, {2, 2, 2, 1, 4}},
                                      {3, {3, 3, 4, 2, 6}},
                                      {4, {4, 3, 5, 2, 6}},
                                      {5, {5, 4, 5, 2, 7}},
                                      {6, {6, 6, 7, 3, 8}},
                                      {7, {7, 6, 7, 5, 10}},
                                      {8, {8, 8, 9, 6, 8}},
                                      {9, {9, 8, 10, 6, 9}},
                                      {10, {10, 9, 10, 7, 10}},
                                  }};
    return t;
}

const DirectionTable& secondMenuDirections() {
    // Left and right also join the two groups of tabs: left from 1 leads to 10 and right from 10
    // back to 1, while left from 4 leads to 10 as well.
    static const DirectionTable t{
                                  {
                                      // tab, {bijahat, left, right, up, down}
                                      {1, {1, 10, 2, 1, 4}},
                                      {2, {2, 1, 3, 2, 5}},
                                      {3, {3, 2, 3, 3, 6}},
                                      {4, {4, 10, 5, 1, 7}},
                                      {5, {5, 4, 6, 2, 7}},
                                      {6, {6, 5, 6, 3, 8}},
                                      {7, {7, 13, 8, 5, 7}},
                                      {8, {8, 7, 8, 6, 8}},
                                      {9, {9, 9, 10, 9, 12}},
                                      {10, {10, 9, 1, 10, 13}},
                                      {11, {11, 11, 12, 9, 11}},
                                      {12, {12, 11, 13, 9, 12}},
                                      {13, {13, 12, 7, 10, 13}},
                                  }};
    return t;
}

std::int32_t movedTab(const DirectionTable& table, double jahat, std::int32_t tab) {
    // Compared with whole numbers: 1.5 and NaN are no direction.
    for (std::size_t code = 0; code < DirectionRow{}.to.size(); ++code) {
        // Code 4 on tab 5 of the first menu picks the last cell of row 5, which is 7. If no row
        // has the tab, the loops run out and the tab comes back unchanged.
        if (jahat != static_cast<double>(code)) continue;
        for (const auto& row : table.rows)
            if (row.tab == tab) return row.to[code];
    }
    return tab;
}

double selectTab(player::QuestionPlayer& menu, const DirectionTable& table, double jahat, std::int32_t tab,
                 const std::function<void()>& showTab) {
    const std::int32_t moved = movedTab(table, jahat, tab);
    // The order matters: the menu's ShowTab copies the root's m_TabNum into the menu's own field,
    // which the last line reads. Without a showTab callback the result is whatever the menu's
    // field already held.
    menu.root().field("m_TabNum")->setText(stage::numberToText(moved));
    if (showTab) showTab();
    return menu.fieldInt("m_TabNum");
}

}  // namespace zv::content
