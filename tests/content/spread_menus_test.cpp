// The two spread menus of the shipped book: the highlight of the current tab, what a
// tab's pointer-over and click do, and the tabs' opacities by view.

#include <gtest/gtest.h>

#include "content/spread_menu_page.hpp"
#include "shipped_book_fixture.hpp"
#include "stage/numbers.hpp"

namespace zv::content {
namespace {

using testing::ShippedBookFixture;
using SpreadMenus = ShippedBookFixture;

// Tabs are numbered from 1, the vector from 0: tab 7 is at index 6. at() throws on a number past
// the end, and also on 0, which the cast turns into a huge index.
const Tab& tabOf(const SpreadMenu& menu, int tab) { return menu.tabs.at(static_cast<std::size_t>(tab - 1)); }

// Every caption at its state's size; selI over the framed button, 20 units larger.
void expectHighlight(const SpreadMenuPage& page, int current) {
    // Tab 1 is framed unless a tab matches, so with current 0, or a number past the last tab, the
    // captions are all expected at their unselected size while selI still surrounds tab 1.
    const Tab* framed = &page.menu().tabs.front();
    for (const Tab& t : page.menu().tabs) {
        SCOPED_TRACE(t.caption);
        const bool selected = t.tab == current;
        if (selected) framed = &t;
        auto button = page.placed(t.button);
        auto caption = page.placed(t.caption);
        EXPECT_NEAR(caption->width(), button->width() * (selected ? t.selectedX : t.unselectedX), 1e-9);
        EXPECT_NEAR(caption->height(), button->height() * (selected ? t.selectedY : t.unselectedY), 1e-9);
    }
    auto button = page.placed(framed->button);
    auto frame = page.placed("selI");
    EXPECT_EQ(frame->x(), button->x());
    EXPECT_EQ(frame->y(), button->y());
    // The frame keeps the button's x and y and differs in size alone: a button 200 by 50 has a
    // frame of 220 by 70.
    EXPECT_NEAR(frame->width(), button->width() + 20, 1e-9);
    EXPECT_NEAR(frame->height(), button->height() + 20, 1e-9);
}

// The menu starts from the root's m_TabNum, so that text is set before showMenu. The menu's own
// field then holds the number as read, not the text: 11.9 becomes 11 and an empty text 0. A number
// with no tab of its own has no group either, which appears as NaN.
TEST_F(SpreadMenus, TheirStartFramesTheRootsCurrentTab) {
    struct Case {
        const char* menu;
        const char* rootTab;
        int highlighted;  // 0: none
        const char* tabNum;
        const char* tabGroup;
    };
    const Case cases[] = {
        {"page0_1_D", "4", 4, "4", "3"},
        {"page0_1_D", "12", 0, "12", "NaN"},  // past the last tab: tab 1 framed, nothing selected
        {"page0_1_D", "0", 0, "0", "NaN"},
        {"page0_1_D", "", 0, "0", "NaN"},
        {"page0_1_D", "-2", 0, "-2", "NaN"},
        {"page2_3_D", "7", 7, "7", "3"},
        {"page2_3_D", "13", 13, "13", "5"},
        {"page2_3_D", "11.9", 11, "11", "5"},  // read as a whole number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " with m_TabNum '" + c.rootTab + "'");
        root->field("m_TabNum")->setText(c.rootTab);
        showMenu(c.menu);
        SpreadMenuPage& m = menu(c.menu);
        EXPECT_EQ(m.currentFrame(), 2);
        EXPECT_FALSE(m.isPlaying());
        expectHighlight(m, c.highlighted);
        EXPECT_EQ(m.fieldText("m_TabNum"), c.tabNum);
        EXPECT_EQ(m.fieldText("m_TabNumG"), c.tabGroup);
        EXPECT_EQ(m.fieldText("m_ExplainType"), rootField("m_ExplainType"));
    }
}

// expectHighlight takes its factors from the menu table itself and cannot notice a wrong number
// there; this test states them outright. On page0_1_D, tab 6 is 0.5 by 0.9 of its button while tab
// 4 is current, and 0.4 by 0.8 when it is current itself.
TEST_F(SpreadMenus, CaptionsTakeTheirFactorsOfTheButton) {
    struct Case {
        const char* menu;
        int current, tab;
        double x, y;
    };
    const Case cases[] = {
        {"page0_1_D", 4, 4, 0.8, 0.8}, {"page0_1_D", 4, 1, 0.9, 0.9}, {"page0_1_D", 4, 2, 0.9, 0.8},
        {"page0_1_D", 4, 6, 0.5, 0.9}, {"page0_1_D", 6, 6, 0.4, 0.8}, {"page2_3_D", 7, 7, 0.8, 0.8},
        {"page2_3_D", 1, 7, 0.9, 0.8},  // the same height in both states
        {"page2_3_D", 9, 9, 0.7, 0.6}, {"page2_3_D", 9, 12, 0.8, 0.6}, {"page2_3_D", 12, 12, 0.7, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " tab " + std::to_string(c.tab));
        root->field("m_TabNum")->setText(std::to_string(c.current));
        showMenu(c.menu);
        const Tab& t = tabOf(menu(c.menu).menu(), c.tab);
        auto button = menu(c.menu).placed(t.button);
        auto caption = menu(c.menu).placed(t.caption);
        EXPECT_NEAR(caption->width(), button->width() * c.x, 1e-9);
        EXPECT_NEAR(caption->height(), button->height() * c.y, 1e-9);
    }
}

// Through the pointer, as a learner taps it: the caption over the button lets it through.
TEST_F(SpreadMenus, EveryTabPlaysItsQuestionWithItsVariant) {
    for (const SpreadMenu* table : spreadMenus()) {
        for (const Tab& t : table->tabs) {
            SCOPED_TRACE(std::string(t.button));
            // Put back to tab 1 for each round, so that the number found after the click is the
            // click's own work and not left from the round before.
            root->field("m_TabNum")->setText("1");
            showMenu(table->page);
            SpreadMenuPage& m = menu(table->page);
            clickAt(m, t.button);
            EXPECT_EQ(rootField("m_TabNum"), std::to_string(t.tab));
            EXPECT_EQ(rootField("m_ExplainType"), std::to_string(t.variant));
            // The click empties the menu at once, before any tick, while the question is looked at
            // after the step that follows; its checks therefore have to stay behind step().
            EXPECT_EQ(m.currentFrame(), 1);
            EXPECT_FALSE(m.isPlaying());
            EXPECT_EQ(m.numChildren(), 0) << "its logo leaves with its tabs";
            step();
            QuestionPage& q = question(t.page);
            EXPECT_EQ(q.currentFrame(), 2);
            EXPECT_TRUE(q.startedSinceReset());
            EXPECT_EQ(q.ExplainType, t.variant);
            // What the page reports for that variant is the tab that played it.
            EXPECT_EQ(q.SelectTab(0, 0), t.tab);
            EXPECT_EQ(q.fieldText("m_TabNumG"), std::to_string(t.group));
        }
    }
}

// Pages, variants and groups are written out here instead of read from the menu table, so a
// mistake in the table shows. Tabs 3, 4 and 5 open the same page0_1_3_M with group 3 and differ in
// variant alone: 0, 1 and 2.
TEST_F(SpreadMenus, TheWorkedTabsPlayTheirQuestions) {
    struct Case {
        const char* menu;
        int tab;
        const char* page;
        int variant, group;
    };
    const Case cases[] = {
        {"page0_1_D", 1, "page0_1_1_M", 1, 1},  {"page0_1_D", 2, "page0_1_2_M", 1, 2},
        {"page0_1_D", 3, "page0_1_3_M", 0, 3},  {"page0_1_D", 4, "page0_1_3_M", 1, 3},
        {"page0_1_D", 5, "page0_1_3_M", 2, 3},  {"page0_1_D", 6, "page0_1_4_M", 1, 4},
        {"page0_1_D", 7, "page0_1_4_M", 2, 4},  {"page2_3_D", 2, "page2_3_1_M", 1, 1},
        {"page2_3_D", 10, "page2_3_4_M", 2, 4}, {"page2_3_D", 11, "page2_3_5_M", 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " tab " + std::to_string(c.tab));
        showMenu(c.menu);
        clickAt(menu(c.menu), tabOf(menu(c.menu).menu(), c.tab).button);
        step();
        EXPECT_TRUE(question(c.page).startedSinceReset());
        EXPECT_EQ(question(c.page).ExplainType, c.variant);
        EXPECT_EQ(question(c.page).SelectTab(0, 0), c.tab);
        EXPECT_EQ(question(c.page).fieldText("m_TabNumG"), std::to_string(c.group));
    }
}

TEST_F(SpreadMenus, PointingMovesTheHighlightAndPlaysNothing) {
    showMenu("page2_3_D");
    SpreadMenuPage& m = menu("page2_3_D");
    pointAt(m, "page2_3_9_B");
    // Pointing changes the current tab and leaves the variant at 0; it is the click further down
    // that turns m_ExplainType to 1.
    EXPECT_EQ(rootField("m_TabNum"), "9");
    EXPECT_EQ(rootField("m_ExplainType"), "0");
    expectHighlight(m, 9);
    EXPECT_EQ(m.fieldText("m_TabNumG"), "4");
    step(3);
    EXPECT_EQ(m.currentFrame(), 2);
    EXPECT_FALSE(question("page2_3_4_M").startedSinceReset());

    // Leaving the tab keeps it current; the click on another tab plays that one.
    pointAt(m, "selI");
    EXPECT_EQ(rootField("m_TabNum"), "9");
    clickAt(m, "page2_3_2_B");
    EXPECT_EQ(rootField("m_TabNum"), "2");
    EXPECT_EQ(rootField("m_ExplainType"), "1");
    EXPECT_EQ(m.currentFrame(), 1);
    step();
    EXPECT_TRUE(question("page2_3_1_M").startedSinceReset());
}

// The root's tab is 5 already, so the click changes no tab number; the question has to start from
// the click itself, not from a change of value.
TEST_F(SpreadMenus, ClickingTheCurrentTabPlaysItAgain) {
    root->field("m_TabNum")->setText("5");
    showMenu("page0_1_D");
    clickAt(menu("page0_1_D"), "page0_1_5_B");
    step();
    EXPECT_TRUE(question("page0_1_3_M").startedSinceReset());
    EXPECT_EQ(question("page0_1_3_M").ExplainType, 2);
    EXPECT_EQ(menu("page0_1_D").currentFrame(), 1);
}

TEST_F(SpreadMenus, NothingOnAMenuMovesBetweenTicks) {
    root->field("m_TabNum")->setText("3");
    showMenu("page0_1_D");
    SpreadMenuPage& m = menu("page0_1_D");
    // Five numbers for each tab, then five more for selI and the child count, in a fixed order, so
    // one comparison of vectors covers them all. The values are compared exactly, so even a
    // rounding error from rescaling a caption on each tick would be caught.
    auto look = [&] {
        std::vector<double> v;
        for (const Tab& t : m.menu().tabs) {
            auto c = m.placed(t.caption);
            v.insert(v.end(), {c->x(), c->y(), c->scaleX(), c->scaleY(), m.placed(t.button)->alpha()});
        }
        auto f = m.placed("selI");
        v.insert(v.end(), {f->x(), f->y(), f->scaleX(), f->scaleY(), static_cast<double>(m.numChildren())});
        return v;
    };
    const auto before = look();
    step(30);
    EXPECT_EQ(look(), before);
    EXPECT_EQ(m.currentFrame(), 2);
    EXPECT_FALSE(m.isPlaying());
    EXPECT_EQ(rootField("ButtonV"), "1") << "a menu leaves the bar's buttons alone";
}

TEST_F(SpreadMenus, TabAlphasFollowTheMenusView) {
    struct Case {
        const char* view;
        double frame, tabs;
    };
    // 1.5 acts like 1, while an empty or unreadable text acts like 0. The 0 row follows the 1 row
    // on the same menu and so also shows that full opacity comes back.
    const Case cases[] = {{"1", 0.9, 0.3}, {"0", 1, 1}, {"", 1, 1}, {"x", 1, 1}, {"1.5", 0.9, 0.3}};
    for (const char* page : {"page0_1_D", "page2_3_D"}) {
        showMenu(page);
        SpreadMenuPage& m = menu(page);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(page) + " view '" + c.view + "'");
            m.setFieldText("DirectViewV", c.view);
            m.ChangeAlpha();
            // Called twice to show that the opacity is set and not multiplied: repeated scaling
            // would give 0.3 * 0.3 = 0.09 for the tabs.
            m.ChangeAlpha();
            EXPECT_EQ(m.placed("selI")->alpha(), c.frame);
            for (const Tab& t : m.menu().tabs) EXPECT_EQ(m.placed(t.button)->alpha(), c.tabs) << t.button;
            EXPECT_EQ(m.placed(m.menu().tabs.front().caption)->alpha(), 1) << "captions keep theirs";
        }
    }
}

TEST_F(SpreadMenus, EveryTemplatePageHasItsClassAndAMissingOneIsNamed) {
    EXPECT_NO_THROW(checkPageClasses(book, bookPageClasses()));
    player::PageClasses some;
    // One page is bound and the rest are left out, so the check must throw and name a page that
    // lacks its class, here page0_1_1_M.
    some.bind("page0_1_D", [](std::shared_ptr<const stage::Timeline> t, const player::PageEnvironment& env) {
        return std::make_shared<SpreadMenuPage>(std::move(t), env, firstSpreadMenu(), firstMenuDirections());
    });
    try {
        checkPageClasses(book, some);
        FAIL() << "a page without its class loaded";
    } catch (const book::AuthoredError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("book.json: "), std::string::npos) << what;
        EXPECT_NE(what.find("'page0_1_1_M'"), std::string::npos) << what;
        EXPECT_NE(what.find("no page class plays it"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace zv::content
