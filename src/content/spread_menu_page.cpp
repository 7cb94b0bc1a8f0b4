/*
 * Runs a spread menu whose current tab lives in the root's m_TabNum field. Clicks, pointer-overs
 * and direction moves all write that field first and then call ShowTab, which reads it back to
 * size the captions, place the frame and refresh the menu's own fields. A click goes on to play
 * the tab's question page and empties the menu.
 */
#include "content/spread_menu_page.hpp"

#include "content/tab_moves.hpp"

#include "shell/app_root.hpp"
#include "stage/container.hpp"
#include "stage/numbers.hpp"

namespace zv::content {
namespace {

// page0_1_3_B -> page0_1_3 + suffix.
std::string handlerName(std::string_view button, std::string_view suffix) {
    // Cuts two characters without looking at them, so every button name must end in a
    // two-character suffix such as _B.
    std::string name(button.substr(0, button.size() - 2));
    return name + std::string(suffix);
}

// A caption is a picture over its button: the pointer goes through it to the button.
void letPointerThrough(stage::DisplayObject& o) {
    o.setMouseEnabled(false);
    if (auto* c = dynamic_cast<stage::Container*>(&o))
        for (const auto& child : c->children()) letPointerThrough(*child);
}

}  // namespace

SpreadMenuPage::SpreadMenuPage(std::shared_ptr<const stage::Timeline> timeline,
                               const player::PageEnvironment& environment, const SpreadMenu& menu,
                               const DirectionTable& directions)
    : BookPage(std::move(timeline), environment), menu_(menu), directions_(directions), buttons_(tabButtons(menu)) {
    // Entries follow the order of menu_.tabs, because finishSetUp pairs handlers and tabs by
    // index.
    for (const Tab& t : menu_.tabs) handlers_.push_back({handlerName(t.button, "_F"), handlerName(t.button, "_OVER")});
}

void SpreadMenuPage::finishSetUp() {
    stop();
    ShowTab();
    for (std::size_t i = 0; i < menu_.tabs.size(); ++i) {
        const Tab& t = menu_.tabs[i];
        // The handler keeps a reference to the table's row, so the menu passed to the constructor
        // must outlive the page; the tables in tab_tables.cpp are statics.
        onClick(t.button, handlers_[i].click, [this, &t] { TabF(t); });
        onOver(t.button, handlers_[i].over, [this, &t] { TabOVER(t); });
        letPointerThrough(*placed(t.caption));
    }
}

// Depends only on the root's field, so callers must set that first. The menu needs at least one
// tab, as the first is the fallback.
void SpreadMenuPage::ShowTab() {
    const std::int32_t current = stage::readInt(root().field("m_TabNum")->text());
    // When no tab matches, as with tab 0, the frame goes to the first tab while every caption
    // keeps its unselected size and the group field reads NaN.
    const Tab* framed = &menu_.tabs.front();
    const Tab* selected = nullptr;
    for (const Tab& t : menu_.tabs) {
        const bool isCurrent = t.tab == current;
        if (isCurrent) framed = selected = &t;
        stage::ObjectPtr button = placed(t.button);
        stage::ObjectPtr caption = placed(t.caption);
        caption->setWidth(button->width() * (isCurrent ? t.selectedX : t.unselectedX));
        caption->setHeight(button->height() * (isCurrent ? t.selectedY : t.unselectedY));
    }
    stage::ObjectPtr button = placed(framed->button);
    stage::ObjectPtr frame = placed("selI");
    frame->setX(button->x());
    frame->setY(button->y());
    frame->setWidth(button->width() + 20);
    frame->setHeight(button->height() + 20);
    setFieldText("m_TabNum", stage::numberToText(current));
    setFieldText("m_TabNumG", selected ? stage::numberToText(selected->group) : "NaN");
    // The variant that the menu took at its start, not the current tab's.
    setFieldText("m_ExplainType", stage::numberToText(ExplainType));
}

// The root gets the tab and its variant before the question page plays. ShowTab comes before the
// menu is emptied, since it works on the placed buttons and captions.
void SpreadMenuPage::TabF(const Tab& tab) {
    shell::AppRoot& r = root();
    r.field("m_TabNum")->setText(stage::numberToText(tab.tab));
    r.field("m_ExplainType")->setText(stage::numberToText(tab.variant));
    ShowTab();
    try {
        r.page(tab.page)->play();
    } catch (const std::exception&) {
        // The menu leaves all the same.
    }
    gotoAndStop(1);
    // Off the screen: the art that code put on the menu (its logo) goes with its tabs.
    removeAllChildren();
}

// Hovering makes the tab current for the whole root but leaves the root's m_ExplainType alone;
// only a click sets the variant.
void SpreadMenuPage::TabOVER(const Tab& tab) {
    root().field("m_TabNum")->setText(stage::numberToText(tab.tab));
    ShowTab();
}

void SpreadMenuPage::ChangeAlpha() { showTabAlphas(buttons_); }

double SpreadMenuPage::SelectTab(double direction, std::int32_t tab) {
    return selectTab(*this, directions_, direction, tab, [this] { ShowTab(); });
}

}  // namespace zv::content
