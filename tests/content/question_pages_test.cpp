// The ten question pages of the shipped book: the tab each reports, the title card
// that each shows on the desktop, and on a phone the hand-back to the spread's menu
// when the question ends or is stopped.

#include <gtest/gtest.h>

#include "content/book_register.hpp"
#include "shipped_book_fixture.hpp"
#include "stage/art.hpp"
#include "stage/key_codes.hpp"

namespace zv::content {
namespace {

using testing::ShippedBookFixture;
using QuestionPages = ShippedBookFixture;

TEST_F(QuestionPages, TabReportsOfTheWorkedCases) {
    struct Case {
        int question;
        double variant;
        const char* before;  // the m_TabNum text the page holds
        const char* tab;     // after the report
        const char* group;
        double result;
    };
    const Case cases[] = {
        {1, 2, "7", "1", "1", 1},      // one tab whatever the variant
        {1, 0, "7", "1", "1", 1},  {2, 1, "", "2", "2", 2},   {3, 0, "1", "3", "3", 3},
        {3, 2, "1", "5", "3", 5},  {4, 0, "6", "6", "4", 6},  // a variant no tab plays: kept
        {4, 0, "", "", "4", 0},    {4, 2, "1", "7", "4", 7},  {5, 1, "1", "9", "5", 9},
        {6, 0, "9", "1", "1", 1},  {7, 2, "1", "6", "2", 6},  {8, 0, "x", "x", "3", 0},
        {8, 1, "1", "7", "3", 7},  {9, 2, "1", "10", "4", 10}, {10, 0, "1", "11", "5", 11},
        {3, 3, "4", "4", "3", 4},  // a variant from a command record: kept
        {10, 3, "2", "2", "5", 2},
    };
    for (const Case& c : cases) {
        const TabReport& r = tabReportOf(c.question);
        SCOPED_TRACE(std::string(r.page) + " variant " + std::to_string(c.variant));
        QuestionPage& q = question(r.page);
        run([&] { q.gotoAndStop(2); });
        q.ExplainType = c.variant;
        q.setFieldText("m_TabNum", c.before);
        EXPECT_EQ(q.SelectTab(3, 99), c.result);
        EXPECT_EQ(q.fieldText("m_TabNum"), c.tab);
        EXPECT_EQ(q.fieldText("m_TabNumG"), c.group);
    }
}

TEST_F(QuestionPages, EveryTabIsWhatItsQuestionReportsForItsVariant) {
    for (const SpreadMenu* menu : spreadMenus())
        for (const Tab& t : menu->tabs) {
            const TabReport* r = nullptr;
            for (const TabReport& each : tabReports())
                if (each.page == t.page) r = &each;
            ASSERT_NE(r, nullptr) << t.page;
            EXPECT_EQ(reportedTab(*r, t.variant), t.tab) << t.button;
            EXPECT_EQ(r->group, t.group) << t.button;
        }
}

// The binding the book runs: a question page found by its instance name shows, with
// the host's art, its own number where its row places it; without art, no card.
TEST_F(QuestionPages, EachQuestionsTitleCardShowsItsNumberWhereItsRowPlacesIt) {
    for (bool art : {true, false}) {
        artSource = art;
        load("desktop");
        for (const PageRow& row : bookRegister()) {
            if (row.menu) continue;
            SCOPED_TRACE(std::string(row.page) + (art ? " with art" : " without"));
            ASSERT_TRUE(row.titleCard);
            QuestionPage& q = question(row.page);
            // The shipped pages place no preview picture: the test gives one before the start.
            auto picture = std::make_shared<stage::Container>();
            picture->setName(player::kPreviewPicture);
            q.addChild(picture);
            run([&] { q.gotoAndPlay(2); });
            ASSERT_EQ(q.M_PreView, 1);
            auto number = std::dynamic_pointer_cast<stage::Container>(
                q.drawings.PersianNumberShape.live(q, drawing::kTitleNumberIndex));
            if (!art) {
                EXPECT_FALSE(number);
                EXPECT_FALSE(q.drawings.Clip1);
                continue;
            }
            ASSERT_TRUE(number);
            EXPECT_EQ(q.drawings.Clip1, picture);
            EXPECT_EQ(number->x(), row.titleCard->x);
            EXPECT_EQ(number->y(), row.titleCard->y);
            std::string digits;
            for (const auto& piece : number->children()) {
                auto digit = std::dynamic_pointer_cast<stage::Art>(piece);
                ASSERT_TRUE(digit);
                digits += digit->symbol().substr(std::string("Digit").size());
            }
            EXPECT_EQ(digits, std::to_string(row.question));
        }
    }
    // Question 10's two digits stand closer, not further apart.
    EXPECT_EQ(questionRow(10).titleCard->spacing, -10);
    EXPECT_EQ(questionRow(1).titleCard->spacing, 10);
}

// The first tab of the menu that plays a question.
const Tab& firstTabOf(std::string_view page) {
    for (const SpreadMenu* menu : spreadMenus())
        for (const Tab& t : menu->tabs)
            if (t.page == page) return t;
    throw std::logic_error("no tab plays " + std::string(page));
}

class PhoneHandBack : public QuestionPages {
protected:
    // The menu of the question's spread shown, the tab clicked, the question started.
    QuestionPage& play(std::string_view page, const Tab& tab) {
        QuestionPage& q = question(page);
        showMenu(q.menuPage());
        clickAt(menu(q.menuPage()), tab.button);
        step(2);
        EXPECT_EQ(rootField("ButtonV"), "0") << "the bar's buttons hide while it plays";
        return q;
    }
    void expectBackOnTheMenu(QuestionPage& q, const Tab& tab) {
        EXPECT_EQ(q.M_TrigerStop, 1);
        EXPECT_EQ(q.currentFrame(), 1);
        EXPECT_FALSE(q.isPlaying());
        EXPECT_EQ(q.numChildren(), 0);
        EXPECT_EQ(rootField("ButtonV"), "1");
        step();
        SpreadMenuPage& m = menu(q.menuPage());
        EXPECT_EQ(m.currentFrame(), 2);
        EXPECT_FALSE(m.isPlaying());
        EXPECT_EQ(m.fieldText("m_TabNum"), std::to_string(tab.tab)) << "the tab that played it";
        auto frame = m.placed("selI");
        EXPECT_EQ(frame->x(), m.placed(tab.button)->x());
        EXPECT_EQ(frame->y(), m.placed(tab.button)->y());
        // Ended, the page draws nothing and stays where it is.
        step(5);
        EXPECT_EQ(q.currentFrame(), 1);
        EXPECT_EQ(q.numChildren(), 0);
        EXPECT_EQ(rootField("ButtonV"), "1");
    }
};

TEST_F(PhoneHandBack, TheEndOfEachQuestionsTrackPlaysItsSpreadsMenu) {
    for (const TabReport& r : tabReports()) {
        SCOPED_TRACE(std::string(r.page));
        const Tab& tab = firstTabOf(r.page);
        QuestionPage& q = play(r.page, tab);
        ASSERT_GT(q.NumberOfLabels, 0u);
        // A few frames before the end of its last sentence.
        run([&] { q.gotoAndPlay(static_cast<int>(q.I_TotalFrames) - 3); });
        for (int i = 0; i < 10 && q.M_TrigerStop == 0; ++i) step();
        expectBackOnTheMenu(q, tab);
    }
}

TEST_F(PhoneHandBack, TheStopButtonHalfWayDoesTheSame) {
    const Tab& sixth = firstSpreadMenu().tabs[5];
    QuestionPage& q = play("page0_1_4_M", sixth);
    step(60);
    ASSERT_EQ(q.M_TrigerStop, 0);
    ASSERT_LT(q.CurrentFrame, q.TotalFrames);
    clickAt(q, "b_Stop");
    expectBackOnTheMenu(q, sixth);
}

// A turn that comes while a tab's question is starting (a quick double tap) resets
// the question before it has ended: the bar must get its buttons back, and no page
// reset that way may hide them again once a later question has ended.
TEST_F(QuestionPages, ATurnJustAfterATabClickLeavesTheBarsButtonsShown) {
    struct Case {
        const char* edition;
        bool playedBefore;  // the question's loop already registered: it runs on its first tick
        int ticks;          // from the tab's click to the turn's
        const char* turn;
        bool shown = true;  // the turn's button still on show: the bar follows ButtonV a tick late
    };
    const Case cases[] = {
        {"phone", false, 1, "b_NextPage"},     {"phone", false, 2, "b_NextPage"},
        {"phone", false, 2, "b_PreviousPage"}, {"phone", true, 1, "b_NextPage"},
        {"phone", true, 1, "b_PreviousPage"},  {"desktop", false, 1, "b_NextPage"},
        {"desktop", false, 2, "b_PreviousPage"}, {"desktop", false, 3, "b_NextPage"},
        {"desktop", true, 3, "b_PreviousPage"},
        // By then the playing question has hidden the buttons: the click turns nothing.
        {"phone", false, 3, "b_NextPage", false}, {"phone", true, 2, "b_NextPage", false},
    };
    auto bar = [&] { return root->placedAs<stage::Clip>("NavigationBar"); };
    auto expectShown = [&](const char* when) {
        for (const char* b : {"b_NextPage", "b_PreviousPage", "B_Exit", "m_P"})
            EXPECT_TRUE(bar()->placed(b)->visible()) << b << " " << when;
    };
    const Tab& first = firstSpreadMenu().tabs.front();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + (c.playedBefore ? " played before, " : ", ") +
                     std::to_string(c.ticks) + " ticks, " + c.turn);
        load(c.edition);
        QuestionPage& q = question(first.page);
        if (c.playedBefore) {
            showMenu("page0_1_D");
            clickAt(menu("page0_1_D"), first.button);
            step(3);
            run([&] { q.StopFunction(); });
        }
        showMenu("page0_1_D");
        clickAt(menu("page0_1_D"), first.button);
        step(c.ticks);
        ASSERT_TRUE(q.startedSinceReset());
        ASSERT_EQ(bar()->placed(c.turn)->visible(), c.shown);
        clickAt(*bar(), c.turn);
        if (!c.shown) {
            step();
            EXPECT_TRUE(q.startedSinceReset()) << "the question plays on";
            EXPECT_EQ(rootField("ButtonV"), "0");
            continue;
        }
        EXPECT_EQ(q.currentFrame(), 1) << "the turn reset the question";
        const bool next = std::string_view(c.turn) == "b_NextPage";
        const char* shown = next ? "page2_3_D" : "page0_1_D";
        step(3);
        EXPECT_EQ(menu(shown).currentFrame(), 2);
        expectShown("after the turn");

        // A question of the spread now shown plays and is stopped.
        const Tab& tab = (next ? secondSpreadMenu() : firstSpreadMenu()).tabs.back();
        clickAt(menu(shown), tab.button);
        step(3);
        QuestionPage& later = question(tab.page);
        ASSERT_TRUE(later.startedSinceReset());
        if (std::string_view(c.edition) == "phone") {
            EXPECT_FALSE(bar()->placed("b_NextPage")->visible()) << "hidden while it plays";
            clickAt(later, "b_Stop");
        }
        step(3);
        expectShown("once the later question has ended");
    }
}

TEST_F(QuestionPages, OnTheDesktopAQuestionStaysOnItsEnd) {
    load("desktop");
    QuestionPage& q = question("page0_1_1_M");
    run([&] { q.gotoAndPlay(2); });
    q.StopF();
    step(3);
    EXPECT_EQ(q.M_TrigerStop, 0);
    EXPECT_TRUE(q.isPlaying());
    EXPECT_GT(q.numChildren(), 0);
}

// A key routine stays registered for good; a page reset by the root must not step
// under the page on show.
TEST_F(QuestionPages, ArrowKeysStepADesktopQuestionOnlyUntilItIsReset) {
    load("desktop");
    QuestionPage& q = question("page0_1_1_M");
    run([&] { q.gotoAndPlay(2); });
    q.TextLoaded = 1;  // as after its first command record: the sentences are built
    step(3);
    ASSERT_GT(q.NumberOfLabels, 1u);
    const int before = q.currentFrame();
    stage().keyDown(stage::keys::Right);
    step();
    EXPECT_GT(q.currentFrame(), before + 1) << "the right arrow goes to the next sentence";

    run([&] { root->StopAll(); });
    stage().keyDown(stage::keys::Right);
    stage().keyDown(stage::keys::Left);
    step(2);
    EXPECT_EQ(q.currentFrame(), 1);
    EXPECT_FALSE(q.isPlaying());
}

}  // namespace
}  // namespace zv::content
