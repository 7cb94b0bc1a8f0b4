#pragma once
// A spread menu on top of the page template: it stands on its second frame with its
// tabs, frames the current tab (the root's m_TabNum, shared by both menus and the only
// record of it) and plays the question page of a tab that is clicked. Its question
// script, stop hook, title card and paper loop are empty.

#include <memory>
#include <string>
#include <vector>

#include "content/tab_moves.hpp"
#include "content/tab_tables.hpp"
#include "content/book_page.hpp"

namespace zv::content {

class SpreadMenuPage : public BookPage {
public:
    SpreadMenuPage(std::shared_ptr<const stage::Timeline> timeline, const player::PageEnvironment& environment,
                   const SpreadMenu& menu, const DirectionTable& directions);

    const SpreadMenu& menu() const { return menu_; }

    // Sizes every caption for its state, frames the current tab's button with selI and
    // writes the menu's status fields.
    void ShowTab();
    // A tab's click (page0_1_3_F) and pointer-over (page0_1_3_OVER) handlers.
    void TabF(const Tab& tab);
    void TabOVER(const Tab& tab);

    // A tab move through the menu's direction table (arrow keys, the controller).
    double SelectTab(double direction, std::int32_t tab) override;
    void ChangeAlpha() override;
    void MultiMediaCode() override {}
    void PreView() override {}
    void StopFunction() override {}
    void LoopKadrKaghaz() override {}

protected:
    void finishSetUp() override;

private:
    struct Handlers {
        std::string click, over;
    };
    const SpreadMenu& menu_;
    const DirectionTable& directions_;
    std::vector<Handlers> handlers_;    // by tab, as the buttons carry them
    std::vector<std::string_view> buttons_;  // the tab buttons, for the alphas
};

}  // namespace zv::content
