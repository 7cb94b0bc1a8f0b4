#include "shell/app_root.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include "services/serial_worker.hpp"
#include "shell_fixture.hpp"
#include "support/read_only.hpp"
#include "support/store_file.hpp"
#include "support/temp_folder.hpp"

namespace zv::shell::testing {
namespace {

using zv::testing::readFile;
using zv::testing::runSql;
using Rows = std::optional<std::vector<std::string>>;
using Strings = std::vector<std::string>;
using Make = std::function<void(const std::filesystem::path& db)>;
using Files = std::map<std::string, std::string>;

std::string holding(const std::string& value) {
    return "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (" + value + ");";
}
Make sql(std::string text) {
    return [text](const std::filesystem::path& db) { runSql(db, text); };
}
Make bytes(std::string text) {
    return [text](const std::filesystem::path& db) { zv::testing::writeFile(db, text); };
}
// A store holding 2 whose page `page` (from 1) is then spoilt.
Make damagedPage(int page) {
    return [page](const std::filesystem::path& db) {
        runSql(db, holding("2"));
        zv::testing::overwriteBytes(db, static_cast<std::size_t>(page - 1) * 4096, std::string(8, '\xFF'));
    };
}
// A store holding 2, cut to `length` bytes (it has two pages of 4096).
Make cutTo(std::uintmax_t length) {
    return [length](const std::filesystem::path& db) {
        runSql(db, holding("2"));
        std::filesystem::resize_file(db, length);
    };
}

// Every file of the folder, by name, with its bytes.
Files filesIn(const std::filesystem::path& dir) {
    Files files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = readFile(e.path());
    return files;
}

struct StoreCase {
    const char* name;
    Make make;         // the folder before the start; empty: no file
    int shown;         // spread shown once the store has answered
    double page;       // the root's current spread number then
    Rows storedAfter;  // the store's rows once its answers have settled
    const char* keptAs = nullptr;  // the name a damaged store is set aside under
    const char* report = "";       // a part of the line the root reports; "": none
};

class StoreStart : public ShellFixture {};

// Whatever the folder held stays, byte for byte: only the store file itself may
// change, or move aside under a new name.
TEST_F(StoreStart, ShowsWhatTheStoreHoldsAndLosesNothing) {
    const StoreCase cases[] = {
        {"missing file", {}, 1, 1, Strings{"1:integer"}},
        {"stored 1", sql(holding("1")), 1, 1, Strings{"1:integer"}},
        {"stored 2", sql(holding("2")), 2, 2, Strings{"2:integer"}},
        {"stored 3", sql(holding("3")), 3, 3, Strings{"3:integer"}},
        {"stored 0", sql(holding("0")), 1, 0, Strings{"0:integer"}},
        {"stored 7", sql(holding("7")), 3, 7, Strings{"7:integer"}},
        {"stored text", sql(holding("'two'")), 1, 0, Strings{"two:text"}},
        {"stored real", sql(holding("2.7")), 2, 2, Strings{"2.7:real"}},
        {"stored NULL", sql(holding("NULL")), 1, 0, Strings{"NULL"}},
        {"two rows: the first counts", sql(holding("2") + "INSERT INTO PageState VALUES (3);"), 2, 2,
         Strings{"2:integer", "3:integer"}},
        {"the column written in lower case", sql("CREATE TABLE PageState (page int); INSERT INTO PageState VALUES (2);"),
         2, 2, Strings{"2:integer"}},
        {"Page is not the first column",
         sql("CREATE TABLE PageState (x int, PAGE int); INSERT INTO PageState VALUES (9, 2);"), 2, 2,
         Strings{"2:integer"}},
        {"table without a row", sql("CREATE TABLE PageState (Page int);"), 1, 1, Strings{"1:integer"}},
        {"table without a Page column", sql("CREATE TABLE PageState (x int); INSERT INTO PageState VALUES (2);"), 1,
         1, Strings{"1:integer"}},
        {"file without the table", sql("CREATE TABLE Other (x int);"), 1, 1, Strings{"1:integer"}},
        {"garbage file", bytes("this is not a database, just some bytes\n"), 1, 1, Strings{"1:integer"},
         "ZorvelanDB.db.damaged", "is damaged (it is not a database); it is kept as"},
        {"a damaged schema",
         sql(holding("2") + "PRAGMA writable_schema = ON; "
                            "UPDATE sqlite_master SET sql = 'CREATE TABLE PageState (Page' WHERE name = 'PageState';"),
         1, 1, Strings{"1:integer"}, "ZorvelanDB.db.damaged", "is damaged (malformed database schema (PageState)"},
        {"a damaged table page", damagedPage(2), 1, 1, Strings{"1:integer"}, "ZorvelanDB.db.damaged",
         "is damaged"},
        {"cut at a page's end", cutTo(4096), 1, 1, Strings{"1:integer"}, "ZorvelanDB.db.damaged", "is damaged"},
        {"cut inside a page", cutTo(5000), 1, 1, Strings{"1:integer"}, "ZorvelanDB.db.damaged", "is damaged"},
        {"a second damaged store",
         [](const std::filesystem::path& db) {
             zv::testing::writeFile(db.string() + ".damaged", "the store that was damaged first");
             zv::testing::writeFile(db, "damaged again");
         },
         1, 1, Strings{"1:integer"}, "ZorvelanDB.db.damaged-2", "is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.make) c.make(dbFile());
        const Files before = filesIn(dir);
        start();
        EXPECT_EQ(shownSpread(), 0) << "nothing is shown before the store answers, unless the open failed";
        settle();
        EXPECT_EQ(shownSpread(), c.shown);
        EXPECT_EQ(root->field("m_Page")->text(), std::to_string(c.shown));
        EXPECT_EQ(root->currentPage(), c.page);
        EXPECT_EQ(root->storeState(), StoreState::Open);
        EXPECT_EQ(storedPages(), c.storedAfter);
        Files after = filesIn(dir);
        for (const auto& [name, content] : before) {
            std::string now = name == AppRoot::kStoreFile && c.keptAs ? c.keptAs : name;
            if (name == AppRoot::kStoreFile && !c.keptAs) continue;
            EXPECT_EQ(after[now], content) << name << " is kept as " << now;
        }
        if (*c.report) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_NE(reports[0].find(c.report), std::string::npos) << reports[0];
            EXPECT_NE(reports[0].find(c.keptAs), std::string::npos) << reports[0];
        } else {
            EXPECT_EQ(reports, Strings{});
        }
    }
}

// The start reads the first row, never the table: a store whose later pages are
// spoilt still shows its spread.
TEST_F(StoreStart, ReadsOnlyTheFirstRow) {
    runSql(dbFile(), "CREATE TABLE PageState (Page int, pad text); WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                     "SELECT x + 1 FROM n WHERE x < 300) INSERT INTO PageState "
                     "SELECT CASE x WHEN 1 THEN 2 ELSE 1 END, printf('%.200c', 'x') FROM n;");
    const auto pages = std::filesystem::file_size(dbFile()) / 4096;
    ASSERT_GT(pages, 10u);
    zv::testing::overwriteBytes(dbFile(), (pages - 1) * 4096, std::string(8, '\xFF'));  // the last leaf
    const std::string before = readFile(dbFile());
    start();
    settle();
    EXPECT_EQ(root->storeState(), StoreState::Open);
    EXPECT_EQ(shownSpread(), 2);
    EXPECT_EQ(readFile(dbFile()), before);
    EXPECT_EQ(reports, Strings{});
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
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("cannot make the progress store \"" + (dir / "not-a-folder").string(), 0), 0u)
        << reports[0];
    EXPECT_NE(reports[0].find("; the place in the book will not be kept"), std::string::npos) << reports[0];
}

// Another program holds the store locked for longer than the store waits: that is
// no damage. The book runs without it, and neither rebuilds nor writes it.
TEST_F(StoreStart, ALockedStoreIsLeftAsItIsForTheRun) {
    runSql(dbFile(), holding("2"));
    zv::testing::HeldLock lock(dbFile());
    start();
    pumpUntil([&] { return root->storeState() != StoreState::Opening; });
    lock.release();  // an open made now would succeed, and a drop with it
    settle();
    EXPECT_EQ(root->storeState(), StoreState::Storeless);
    EXPECT_EQ(shownSpread(), 1);
    EXPECT_EQ(storedPages(), Rows(Strings{"2:integer"}));
    click("b_NextPage");
    click("B_Exit");
    EXPECT_TRUE(exited) << "at once, writing nothing";
    settle();
    EXPECT_EQ(storedPages(), Rows(Strings{"2:integer"}));
    EXPECT_EQ(filesIn(dir).size(), 1u) << "nothing set aside";
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cannot open the progress store"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("another program holds it locked"), std::string::npos) << reports[0];
}

// A select that fails for a reason other than damage or a missing table: what the
// store holds is unknown, so nothing is written over it.
TEST_F(StoreStart, AStoreThatCannotBeReadIsNeitherRebuiltNorWritten) {
    useFakeStore = true;
    for (auto kind : {services::StoreErrorKind::Busy, services::StoreErrorKind::Other}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TearDown();
        SetUp();
        start();
        fakeConnection().answerOpen();
        settle();
        ASSERT_EQ(fakeConnection().executed().size(), 1u);
        fakeConnection().failStatement({kind, "the statement failed: disk I/O error"});
        settle();
        EXPECT_EQ(root->storeState(), StoreState::Storeless);
        EXPECT_EQ(shownSpread(), 1);
        click("B_Exit");
        EXPECT_TRUE(exited);
        EXPECT_EQ(fakeConnection().executed().size(), 1u) << "no drop, no write";
        EXPECT_EQ(fakeConnection().opens().size(), 1u);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind("cannot read the progress store", 0), 0u) << reports[0];
    }
}

// The book starts where its store file can only be read (a read-only or immutable file).
TEST_F(StoreStart, AReadOnlyStoreShowsItsSpreadAndOnlyTheExitWriteFails) {
    runSql(dbFile(), holding("3"));
    const std::string before = readFile(dbFile());
    if (!zv::testing::runWhereReadOnly(dbFile(), [&] { start(); }))
        GTEST_SKIP() << "this user can write a file of mode 0444";
    settle();
    EXPECT_EQ(root->storeState(), StoreState::Open);
    EXPECT_EQ(shownSpread(), 3);
    EXPECT_EQ(reports, Strings{});
    click("b_PreviousPage");
    click("B_Exit");
    pumpUntil([&] { return exited; });
    EXPECT_EQ(readFile(dbFile()), before);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "cannot write the progress store \"" + dbFile().string() +
                              "\": it can only be read; the place in the book will not be kept");
}

TEST_F(StoreStart, SaysOnceThatThePlaceWillNotBeKept) {
    runSql(dbFile(), holding("1"));
    if (!zv::testing::runWhereReadOnly(dbFile(), [&] { start({.platform = "i"}); }))
        GTEST_SKIP() << "this user can write a file of mode 0444";
    settle();
    for (const char* button : {"b_NextPage", "b_PreviousPage", "b_NextPage"}) {
        click(button);
        settle();
    }
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(storedPages(), Rows(Strings{"1:integer"}));
}

// Where the damaged file cannot be moved, the book neither rebuilds over it nor writes it.
TEST_F(StoreStart, ADamagedStoreThatCannotBeSetAsideIsLeftAsItIs) {
    zv::testing::writeFile(dbFile(), "not a database");
    const Files before = filesIn(dir);
    if (!zv::testing::runWhereReadOnly(dbFile(), [&] {
            start();
            settle();
        }))
        GTEST_SKIP() << "this user can write a file of mode 0444";
    EXPECT_EQ(root->storeState(), StoreState::Storeless);
    EXPECT_EQ(shownSpread(), 1);
    EXPECT_EQ(filesIn(dir), before);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("is damaged (it is not a database) and cannot be set aside"), std::string::npos)
        << reports[0];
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

// Two books started together on an empty folder: the other one makes the store at
// the moment that hurts most, staged here between one answer and the next. What it
// wrote is kept, and neither start gives up.
TEST_F(StoreStart, ABookStartedTogetherWithAnotherTakesTheStoreItMadeAndLosesNothing) {
    const struct {
        const char* when;
        int answersFirst;  // the answers let in before the other book writes
    } cases[] = {
        {"between the open that finds no file and its answer", 0},
        {"between the open that makes the file and the statements that make the table", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        TearDown();
        SetUp();
        start();
        for (int i = 0;; ++i) {
            ASSERT_TRUE(services::SerialWorker::waitUntilAllIdle(std::chrono::seconds(10)));
            if (i == c.answersFirst) break;
            stage().scheduler().processEvents();
        }
        runSql(dbFile(), holding("2"));  // the other book, after a turn
        settle();
        EXPECT_EQ(reports, Strings{});
        EXPECT_EQ(root->storeState(), StoreState::Open);
        EXPECT_EQ(shownSpread(), 2);
        EXPECT_EQ(storedPages(), Rows(Strings{"2:integer"}));
    }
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
