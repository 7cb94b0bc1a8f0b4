#pragma once
// The two spread menus: page0_1_D with ten tabs for questions 1 to 5, page2_3_D with
// thirteen tabs for questions 6 to 10.

#include "content/spread_menu_page.hpp"

namespace zv::content {

class FirstSpreadMenu final : public SpreadMenuPage {
public:
    FirstSpreadMenu(std::shared_ptr<const stage::Timeline> timeline, const player::PageEnvironment& environment)
        : SpreadMenuPage(std::move(timeline), environment, firstSpreadMenu()) {}
};

class SecondSpreadMenu final : public SpreadMenuPage {
public:
    SecondSpreadMenu(std::shared_ptr<const stage::Timeline> timeline, const player::PageEnvironment& environment)
        : SpreadMenuPage(std::move(timeline), environment, secondSpreadMenu()) {}
};

}  // namespace zv::content
