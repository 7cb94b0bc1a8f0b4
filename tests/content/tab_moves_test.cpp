/*
 * Checks how a direction code turns a starting tab into a new one, first through movedTab on the
 * two tables, then through the directions of each menu in the register, and last through a built
 * book whose menu takes calls and key presses. The last part needs MenuTabMoves::make to run
 * first, since it builds the book with MovingMenu as the menu class and starts it. MovingMenu
 * hands each move to selectTab, whose callback records the root's m_TabNum and writes the menu's
 * own field of that name, so the tests can tell the two apart.
 */
#include "content/tab_moves.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "content/book_register.hpp"
#include "content/tab_tables.hpp"
#include "player/player_fixture.hpp"
#include "stage/key_codes.hpp"

namespace zv::content {
namespace {

namespace keys = stage::keys;

TEST(TabMoves, WorkedMoves) {
    const DirectionTable& first = firstMenuDirections();
    const DirectionTable& second = secondMenuDirections();
    struct Case {
        const DirectionTable* table;
        // A double, so that the cases can pass 1.5 and NAN, which name no direction and must leave
        // the tab alone.
        double code;
        std::int32_t from, to;
    };
    const Case cases[] = {
        {&first, 4, 2, 4},
        {&first, 3, 3, 2},  // up from 3 is 2, but down from 2 is 4
        {&first, 3, 1, 1},  // up from tab 1 leads nowhere
        {&first, 2, 4, 5},
        {&first, 4, 7, 10},
        {&second, 1, 1, 10},
        {&second, 2, 10, 1},
        {&second, 1, 7, 13},
        {&second, 2, 13, 7},
        {&second, 2, 3, 3},
        {&second, 1, 4, 10},
        {&second, 1, 9, 9},
        {&second, 1, 11, 11},
        {&second, 4, 9, 12},
        // No direction: the starting tab stays.
        {&first, 5, 6, 6},
        {&second, -1, 6, 6},
        {&first, 1.5, 3, 3},
        {&first, NAN, 3, 3},
        // No row: the starting tab stays whatever the code.
        {&first, 2, 11, 11},
        {&first, 4, 0, 0},
        {&second, 1, 14, 14},
        {&second, 0, -3, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table == &first ? "first" : "second") + " menu, code " + std::to_string(c.code) + " from " + std::to_string(c.from));
        EXPECT_EQ(movedTab(*c.table, c.code, c.from), c.to);
    }
}

TEST(TabMoves, EachMenuHasARowPerTabAndLeadsOnlyToItsTabs) {
    for (const PageRow& r : bookRegister()) {
        if (!r.menu) continue;
        // Ends the test before the dereference below when a page with a menu has no directions.
        ASSERT_TRUE(r.directions) << r.page;
        const DirectionTable& t = *r.directions;
        const SpreadMenu& menu = *r.menu;
        SCOPED_TRACE(std::string(r.page));
        // Equal sizes, together with row i holding tab i + 1, prove that tabs 1 to n have one row
        // each, in order.
        ASSERT_EQ(t.rows.size(), menu.tabs.size());
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            const DirectionRow& row = t.rows[i];
            EXPECT_EQ(row.tab, static_cast<std::int32_t>(i + 1));
            EXPECT_EQ(row.to[0], row.tab) << "code 0 moves nowhere";
            for (std::int32_t to : row.to) {
                EXPECT_GE(to, 1);
                EXPECT_LE(to, static_cast<std::int32_t>(menu.tabs.size()));
            }
        }
    }
}

// The first spread's menu making its tab moves; its highlight only records the tab
// that the root holds and writes it into the menu's m_TabNum.
class MovingMenu : public player::QuestionPlayer {
public:
    using QuestionPlayer::QuestionPlayer;
    double SelectTab(double jahat, std::int32_t tab) override {
        // The callback reads the root's field, so the new tab must be stored there before the
        // callback runs.
        return selectTab(*this, firstMenuDirections(), jahat, tab, [this] {
            highlighted.push_back(root().field("m_TabNum")->text());
            setFieldText("m_TabNum", shownAs.empty() ? highlighted.back() : shownAs);
        });
    }
    std::vector<std::string> highlighted;
    std::string shownAs;  // a menu field text that differs from the tab

protected:
    void finishSetUp() override { stop(); }
};

class MenuTabMoves : public player::testing::PlayerFixture {
protected:
    void make(std::string type) {
        player::testing::BookSpec book;
        book.rootMobile = "0";
        // The type goes into the settings before build(); "B" gives a menu that starts on tab 1,
        // "L" one that starts on tab 0.
        book.menu.settings["m_Type"] = std::move(type);
        book.menuClass = [](std::shared_ptr<const stage::Timeline> t, const player::PageEnvironment& env) {
            return std::make_shared<MovingMenu>(std::move(t), env);
        };
        build(book);
        start(movingMenu());
    }
    MovingMenu& movingMenu() { return *root->placedAs<MovingMenu>("page0_1_D"); }
};

TEST_F(MenuTabMoves, AMoveMakesTheNewTabCurrentAndAnswersWhatTheMenuShows) {
    make("B");
    auto& m = movingMenu();
    double result = 0;
    run([&] { result = m.SelectTab(4, 2); });
    EXPECT_EQ(result, 4);
    EXPECT_EQ(rootField("m_TabNum"), "4");
    EXPECT_EQ(m.highlighted.back(), "4");

    // The answer is the menu's field as the highlight left it, not the cell.
    m.shownAs = "NaN";
    // Tab 11 has no row in the first table, so code 2 leaves it and the root gets "11", while the
    // menu's field reads "NaN" and the answer is 0.
    run([&] { result = m.SelectTab(2, 11); });
    EXPECT_EQ(rootField("m_TabNum"), "11");
    EXPECT_EQ(result, 0);
}

TEST_F(MenuTabMoves, AMenuOfType3StartsOnTab1AndTheArrowsMoveFromTabN) {
    make("B");
    auto& m = movingMenu();
    EXPECT_EQ(m.TabN, 1);
    EXPECT_EQ(m.highlighted, std::vector<std::string>{"1"});
    // Each key moves from the tab the last one left: Down takes 1 to 2, Down takes 2 to 4, Right
    // takes 4 to 5.
    for (int code : {keys::Down, keys::Down, keys::Right}) key(code);
    EXPECT_EQ(m.highlighted, (std::vector<std::string>{"1", "2", "4", "5"}));
    EXPECT_EQ(m.TabN, 5);
    EXPECT_EQ(rootField("m_TabNum"), "5");
}

TEST_F(MenuTabMoves, AnotherTypeStartsOnTab0AndTheArrowsKeepIt) {
    make("L");
    auto& m = movingMenu();
    EXPECT_EQ(m.TabN, 0);
    for (int code : {keys::Left, keys::Right, keys::Up, keys::Down}) key(code);
    EXPECT_EQ(m.TabN, 0);
    // One entry comes from the start and four from the keys: tab 0 has no row to move by, yet each
    // key still highlights.
    EXPECT_EQ(m.highlighted, (std::vector<std::string>(5, "0")));
    EXPECT_EQ(rootField("m_TabNum"), "0");
}

}  // namespace
}  // namespace zv::content
