/*
 * Drives the navigation bar, the third spread and the decorations through the fixture's book and
 * checks what they show, place and write. Tests start the book, change a shared text field or the
 * screen size, step the stage and read the result, because several of the reactions come on a
 * tick. A loop over cases rebuilds the whole book for each row. The expected positions follow from
 * the fixture's fit markers.
 */
#include <gtest/gtest.h>

#include "shell_fixture.hpp"

namespace zv::shell::testing {
namespace {

class Bar : public ShellFixture {
protected:
    std::shared_ptr<NavigationBar> bar() { return root->placedAs<NavigationBar>("NavigationBar"); }
    bool shows(const char* name) { return bar()->placed(name)->visible(); }
};

TEST_F(Bar, ButtonsFollowButtonVComparedAsText) {
    struct Case {
        const char* platform;
        const char* buttonV;
        bool spreadButtons, exitButton;
    };
    // Just the exact text "0" hides the spread buttons: " 0", "00" and the empty string show them.
    // On "i" the exit button stays hidden even while the others show.
    const Case cases[] = {
        {"a", "0", false, false}, {"a", "1", true, true},   {"a", " 0", true, true}, {"a", "00", true, true},
        {"a", "", true, true},    {"i", "1", true, false},  {"i", "0", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " '" + c.buttonV + "'");
        // gtest has already called SetUp once, so each pass first drops the book and folder it
        // finds; a page stored by one case cannot reach the next.
        TearDown();
        SetUp();
        start({.platform = c.platform});
        root->field("ButtonV")->setText(c.buttonV);
        stage().step();
        EXPECT_EQ(shows("b_NextPage"), c.spreadButtons);
        EXPECT_EQ(shows("b_PreviousPage"), c.spreadButtons);
        EXPECT_EQ(shows("m_P"), c.spreadButtons);
        EXPECT_EQ(shows("B_Exit"), c.exitButton);
    }
}

TEST_F(Bar, MirrorsTheSpreadNumberOnTheNextTick) {
    start();
    settle();  // the store's answer shows spread 1 first; it must not land mid-test
    root->field("m_Page")->setText("");
    stage().step();
    EXPECT_EQ(bar()->placedAs<stage::TextField>("m_P")->text(), "");
    root->LoageDetectPage(2);
    // Still empty, since the bar copies the number on a tick and not at the page change.
    EXPECT_EQ(bar()->placedAs<stage::TextField>("m_P")->text(), "");
    stage().step();
    EXPECT_EQ(bar()->placedAs<stage::TextField>("m_P")->text(), "2");
}

TEST_F(Bar, FitsAtLaunchAndAgainOnlyWhenTheHostSaysTheScreenChanged) {
    start();
    // The markers leave 3900 of 4500 units to show: base width 2355.56 * 4500 / 3900 = 2717.95, a
    // scale of 0.604, and base x -152.44 - 300 * 0.604 = -333.64.
    EXPECT_NEAR(bar()->x(), -333.64, 0.01);
    EXPECT_NEAR(bar()->width(), 2717.95, 0.01);
    stage().display().fullScreenSize = {1080, 1920};
    stage().step();
    EXPECT_NEAR(bar()->x(), -333.64, 0.01) << "the bar does not follow a turned screen by itself";
    root->screenChanged();
    EXPECT_NEAR(bar()->x(), -157.69, 0.01);
    EXPECT_NEAR(bar()->y(), -1351.69, 0.01);
    EXPECT_NEAR(bar()->height(), 4049.38, 0.01);
}

class ThirdSpreadShown : public ShellFixture {
protected:
    std::shared_ptr<ThirdSpread> third() { return root->placedAs<ThirdSpread>("page4_5_D"); }
    void startOnThird() {
        // The row must be in the file before start(), as the root takes its opening spread from
        // the store's answer.
        zv::testing::runSql(dbFile(), "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (3);");
        start({.buttonV = "0"});
        settle();
        ASSERT_EQ(third()->currentFrame(), 2);
    }
};

TEST_F(ThirdSpreadShown, StopsOnItsSecondFrameAndKeepsTheBarShown) {
    startOnThird();
    EXPECT_FALSE(third()->isPlaying());
    root->field("ButtonV")->setText("0");
    stage().step();
    EXPECT_EQ(root->field("ButtonV")->text(), "1");
    EXPECT_NEAR(third()->x(), -333.64, 0.01);
}

TEST_F(ThirdSpreadShown, RefitsWhenTheScreenTurns) {
    startOnThird();
    stage().display().fullScreenSize = {1080, 1920};
    stage().step();
    EXPECT_NEAR(third()->x(), -157.69, 0.01);
    EXPECT_NEAR(third()->height(), 4049.38, 0.01);
    third()->setX(12);
    stage().step();
    EXPECT_EQ(third()->x(), 12) << "an unchanged screen applies nothing";
}

TEST_F(ThirdSpreadShown, AfterATurnAwayItNoLongerWritesButtonV) {
    startOnThird();
    click("b_PreviousPage");
    EXPECT_EQ(third()->currentFrame(), 1);
    // Back on frame 1 the spread leaves the field alone, so the "0" stays; on frame 2 the same
    // step turns it into "1".
    root->field("ButtonV")->setText("0");
    stage().step();
    EXPECT_EQ(root->field("ButtonV")->text(), "0");
}

TEST_F(Bar, DecorationsDimOnlyInTheDimmedEdition) {
    // "1.5" dims just as "1" does, while empty text and text that is no number leave the child
    // fully opaque.
    const std::pair<const char*, double> cases[] = {{"1", 0.1}, {"0", 1}, {"", 1}, {"x", 1}, {"1.5", 0.1}};
    for (auto [directView, alpha] : cases) {
        SCOPED_TRACE(directView);
        TearDown();
        SetUp();
        start({.directView = directView});
        auto deco = bar()->placedAs<stage::Clip>("deco");
        EXPECT_DOUBLE_EQ(deco->placed("VioletRectangle")->alpha(), alpha);
    }
}

TEST(DecorationTable, NamesEachDecorationsChildAndOpacity) {
    std::string child;
    double alpha = 0;
    ASSERT_TRUE(ViewModeDecoration::lookup("arrow_67", child, alpha));
    EXPECT_EQ(child, "arrowD");
    EXPECT_EQ(alpha, 0.3);
    ASSERT_TRUE(ViewModeDecoration::lookup("khatbarD_44", child, alpha));
    EXPECT_EQ(child, "KPRD");
    EXPECT_EQ(alpha, 0.1);
    EXPECT_FALSE(ViewModeDecoration::lookup("page0_1_D", child, alpha));
}

}  // namespace
}  // namespace zv::shell::testing
