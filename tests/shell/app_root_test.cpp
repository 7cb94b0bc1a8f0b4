#include "shell/app_root.hpp"

#include <gtest/gtest.h>

#include "shell_fixture.hpp"
#include "support/read_only.hpp"

namespace zv::shell::testing {
namespace {

using zv::testing::runSql;
using Rows = std::optional<std::vector<std::string>>;
using Strings = std::vector<std::string>;

struct StoreCase {
    const char* name;
    const char* sql;  // run on a new file before the start; nullptr: no file
    bool garbage;
    int shown;         // spread shown once the store has answered
    double page;       // the root's current spread number then
    Rows storedAfter;  // the store's rows once its answers have settled
};

class StoreStart : public ShellFixture {};

TEST_F(StoreStart, ShowsWhatTheStoreHolds) {
    const StoreCase cases[] = {
        {"missing file", nullptr, false, 1, 1, Strings{"1:integer"}},
        {"stored 1", "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (1);", false, 1, 1,
         Strings{"1:integer"}},
        {"stored 2", "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (2);", false, 2, 2,
         Strings{"2:integer"}},
        {"stored 3", "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (3);", false, 3, 3,
         Strings{"3:integer"}},
        {"stored 0", "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (0);", false, 1, 0,
         Strings{"0:integer"}},
        {"stored 7", "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (7);", false, 3, 7,
         Strings{"7:integer"}},
        {"stored text", "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES ('two');", false, 1, 0,
         Strings{"two:text"}},
        {"stored real", "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (2.7);", false, 2, 2,
         Strings{"2.7:real"}},
        {"stored NULL", "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (NULL);", false, 1, 0,
         Strings{"NULL"}},
        {"table without a row", "CREATE TABLE PageState (Page int);", false, 1, 1, Strings{"1:integer"}},
        {"file without the table", "CREATE TABLE Other (x int);", false, 1, 1, Strings{"1:integer"}},
        {"garbage file", nullptr, true, 1, 1, Strings{"1:integer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.sql) runSql(dbFile(), c.sql);
        if (c.garbage) zv::testing::writeFile(dbFile(), "this is not a database, just some bytes\n");
        start();
        EXPECT_EQ(shownSpread(), 0) << "nothing is shown before the store answers, unless the open failed";
        settle();
        EXPECT_EQ(shownSpread(), c.shown);
        EXPECT_EQ(root->field("m_Page")->text(), std::to_string(c.shown));
        EXPECT_EQ(root->currentPage(), c.page);
        EXPECT_EQ(root->storeState(), StoreState::Open);
        EXPECT_EQ(storedPages(), c.storedAfter);
        if (c.garbage) {
            EXPECT_TRUE(std::filesystem::exists(dir / "ZorvelanDB.db.damaged")) << "the bad file is kept aside";
        }
    }
}

TEST_F(StoreStart, AFailedOpenShowsSpreadOneAtOnce) {
    start();
    // The open has not answered yet: nothing shows until it does.
    EXPECT_EQ(shownSpread(), 0);
    pumpUntil([&] { return root->storeState() != StoreState::Opening; });
    EXPECT_EQ(root->storeState(), StoreState::Rebuilding);
    EXPECT_EQ(shownSpread(), 1);
    EXPECT_FALSE(storedPages().has_value()) << "shown before any statement ran";
    settle();
    EXPECT_EQ(storedPages(), Rows(Strings{"1:integer"}));
}

TEST_F(StoreStart, WithoutAnyStoreTheBookRunsOnAndExitsAtOnce) {
    // The storage folder is a plain file: neither open can succeed.
    std::ofstream(dir / "not-a-folder") << "x";
    start({}, dir / "not-a-folder");
    settle();
    EXPECT_EQ(root->storeState(), StoreState::Storeless);
    EXPECT_EQ(shownSpread(), 1);
    click("b_NextPage");
    EXPECT_EQ(shownSpread(), 2);
    click("B_Exit");
    EXPECT_TRUE(exited);
}

// The book starts where its store file can only be read.
TEST_F(StoreStart, AReadOnlyStoreIsNeitherReadNorRebuilt) {
    runSql(dbFile(), "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (3);");
    if (!zv::testing::runWhereReadOnly(dbFile(), [&] { start(); }))
        GTEST_SKIP() << "this user can write a file of mode 0444";
    settle();
    EXPECT_EQ(root->storeState(), StoreState::Storeless);
    EXPECT_EQ(shownSpread(), 1);
    EXPECT_EQ(storedPages(), Rows(Strings{"3:integer"})) << "what was stored is kept";
    click("B_Exit");
    EXPECT_TRUE(exited);
}

// The services are the session's and may go before a root that someone keeps.
TEST_F(StoreStart, ARootWhoseStoreHasGoneStartsStoreless) {
    start();
    settle();
    stores.reset();
    stage().scheduler().runGuarded([&] { root->startUp(); });
    EXPECT_EQ(root->storeState(), StoreState::Storeless);
    EXPECT_EQ(shownSpread(), 1);
    click("B_Exit");
    EXPECT_TRUE(exited);
}

TEST_F(StoreStart, TheStoresLateAnswerReplacesAnEarlierTurn) {
    runSql(dbFile(), "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (1);");
    start();
    click("b_NextPage");
    EXPECT_EQ(shownSpread(), 2);
    settle();
    EXPECT_EQ(shownSpread(), 1);
    EXPECT_EQ(root->currentPage(), 1);
}

TEST_F(StoreStart, ExitWritesTheSpreadThenExits) {
    runSql(dbFile(), "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (1);");
    start();
    settle();
    click("b_NextPage");
    EXPECT_EQ(storedPages(), Rows(Strings{"1:integer"})) << "under \"a\" a turn writes nothing";
    click("B_Exit");
    EXPECT_FALSE(exited) << "the book waits for the write";
    EXPECT_EQ(exitLimit, AppRoot::kExitWait) << "but not for ever";
    pumpUntil([&] { return exited; });
    EXPECT_EQ(storedPages(), Rows(Strings{"2:integer"}));
}

TEST_F(StoreStart, ExitBeforeTheStoreOpensWritesNothing) {
    runSql(dbFile(), "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (3);");
    start();
    click("b_PreviousPage");
    click("B_Exit");
    EXPECT_TRUE(exited);
    EXPECT_FALSE(exitLimit);
    settle();
    EXPECT_EQ(storedPages(), Rows(Strings{"3:integer"}));
}

TEST_F(StoreStart, ExitWhileRebuildingExitsAtOnce) {
    start();
    pumpUntil([&] { return root->storeState() == StoreState::Rebuilding; });
    click("B_Exit");
    EXPECT_TRUE(exited);
}

TEST_F(StoreStart, UnderFlagIEveryPressWritesAndExitDoesNothing) {
    runSql(dbFile(), "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (1);");
    start({.platform = "i"});
    settle();
    click("b_NextPage");
    settle();
    EXPECT_EQ(storedPages(), Rows(Strings{"2:integer"}));
    click("b_NextPage");  // no change, written all the same
    click("b_PreviousPage");
    settle();
    EXPECT_EQ(storedPages(), Rows(Strings{"1:integer"}));
    click("B_Exit");
    settle();
    EXPECT_FALSE(exited);
}

TEST_F(StoreStart, LeavingKeepsTheSpreadAsTheExitButtonDoes) {
    struct Case {
        const char* platform;
        bool waitForStore;  // let the store answer before the turn and the leave
        bool exitsAtOnce;
        const char* stored;
    };
    const Case cases[] = {
        {"a", true, false, "2:integer"},   // written, then the run ends
        {"i", true, true, "2:integer"},    // the turn wrote it already
        {"a", false, true, "3:integer"},   // nothing shown yet: the stored spread stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + (c.waitForStore ? " after the store answered" : " at once"));
        TearDown();
        SetUp();
        runSql(dbFile(), "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (3);");
        start({.platform = c.platform});
        if (c.waitForStore) {
            settle();
            click("b_PreviousPage");
        }
        root->leaveBook();
        EXPECT_EQ(exited, c.exitsAtOnce);
        pumpUntil([&] { return exited; });
        settle();
        EXPECT_EQ(storedPages(), Rows(Strings{c.stored}));
    }
}

TEST_F(StoreStart, TheNextStartShowsTheSpreadStoredOnExit) {
    start();
    settle();
    click("b_NextPage");
    click("B_Exit");
    pumpUntil([&] { return exited; });
    root.reset();
    stores.reset();
    stageHolder.reset();
    start();
    settle();
    EXPECT_EQ(shownSpread(), 2);
}

struct TurnCase {
    double page;
    const char* button;
    double pageAfter;
    const char* tabNum;  // m_TabNum after, from "9"
    int shown;
};

class Turns : public ShellFixture {};

TEST_F(Turns, StepBetweenTheQuestionSpreads) {
    const TurnCase cases[] = {
        {1, "b_NextPage", 2, "1", 2},     {2, "b_NextPage", 2, "9", 2},     {3, "b_NextPage", 3, "9", 3},
        {7, "b_NextPage", 7, "9", 3},     {0, "b_NextPage", 1, "1", 1},     {1, "b_PreviousPage", 1, "9", 1},
        {2, "b_PreviousPage", 1, "1", 1}, {3, "b_PreviousPage", 2, "1", 2}, {7, "b_PreviousPage", 6, "1", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.button);
        TearDown();
        SetUp();
        runSql(dbFile(), "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (" +
                             std::to_string(static_cast<int>(c.page)) + ");");
        start();
        settle();
        root->field("m_TabNum")->setText("9");
        click(c.button);
        EXPECT_EQ(root->currentPage(), c.pageAfter);
        EXPECT_EQ(root->field("m_TabNum")->text(), c.tabNum);
        EXPECT_EQ(shownSpread(), c.shown);
        EXPECT_EQ(root->field("m_Page")->text(), std::to_string(c.shown));
    }
}

TEST_F(Turns, EveryPressResetsThePages) {
    start();
    settle();
    auto menu = root->page("page0_1_D");
    menu->addChild(std::make_shared<stage::Shape>());
    auto question = root->page("page0_1_3_M");
    question->gotoAndPlay(4);
    click("b_PreviousPage");  // no change of spread
    EXPECT_EQ(menu->numChildren(), 0);
    EXPECT_EQ(question->currentFrame(), 1);
    EXPECT_FALSE(question->isPlaying());
    EXPECT_TRUE(menu->isPlaying());
}

}  // namespace
}  // namespace zv::shell::testing
