/*
 * Drives a SQLite store through connections that a factory makes, on real files in a temporary
 * folder. The tests give work with openAsync and execute, which return before any answer, and then
 * pump the scheduler on their own thread, where the handlers run. Handlers leave their marks in
 * the fixture's log and kinds or in locals, and the checks read those marks once the pump has seen
 * enough of them. The order of the marks matters as much as their content, since one connection
 * answers its open and its statements in the order given. Later tests bring in locked, read-only
 * and damaged files, and finishAll, which stands for the program's exit.
 */
#include "services/sqlite_store.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "services/serial_worker.hpp"
#include "stage/scheduler.hpp"
#include "stage/stage_error.hpp"
#include "support/pump.hpp"
#include "support/read_only.hpp"
#include "support/service_test_support.hpp"
#include "support/store_file.hpp"
#include "support/temp_folder.hpp"

namespace zv::services {
namespace {

using namespace zv::stage;

using zv::testing::pumpUntil;
using zv::testing::queryRows;
using zv::testing::readFile;
using zv::testing::runSql;
using zv::testing::TempFolder;
using zv::testing::writeFile;
using Kind = StoreErrorKind;

// Gives -1 when the query fails or does not return exactly one row, so a failure cannot pass for
// an empty table. The table name is pasted into the SQL, so it must be a plain literal.
long long countRows(const std::filesystem::path& file, const std::string& table) {
    auto rows = queryRows(file, "SELECT count(*) FROM " + table);
    return rows && rows->size() == 1 ? std::stoll(rows->front()) : -1;
}

// A parameter that holds no value (a blob whose making threw): binding it throws
// on the worker.
StoreValue valuelessParameter() {
    // The conversion runs while emplace builds the Blob, after the integer held before has been
    // destroyed. Its throw therefore leaves the variant with neither value.
    struct Throws {
        operator Blob() const { throw std::runtime_error("no value"); }
    };
    StoreValue v = std::int64_t{1};
    try {
        v.emplace<Blob>(Throws{});
    } catch (const std::runtime_error&) {
    }
    // The standard allows this state after a throwing emplace but does not promise it, so the
    // premise is checked here. A variant that kept its integer would bind normally and the
    // statement would not fail.
    EXPECT_TRUE(v.valueless_by_exception());
    return v;
}

// The shared ground of the tests: one scheduler, one factory and one path that does not exist
// until a test makes it. Handlers made by logged() write to the members, so they must not run
// after the fixture has gone.
struct SqliteStoreTest : ::testing::Test {
    Scheduler scheduler;  // first: outlives the factory and its workers
    TempFolder folder;
    // Declared after the folder, so it is destroyed before the folder that holds its files.
    SqliteStoreFactory factory{scheduler};
    std::filesystem::path file = folder / "ZorvelanDB.db";
    // One entry for each logged answer, in the order the handlers ran.
    std::vector<std::string> log;
    std::vector<StoreErrorKind> kinds;  // of the failures that logged() statements got

    // A connection whose open has answered; `failure` gets the open failure, if any.
    std::shared_ptr<StoreConnection> opened(OpenMode mode, StoreError* failure = nullptr) {
        // Turns the asynchronous open into a waiting call. The handlers are added before openAsync
        // and the scheduler is pumped until one of them has set `answered`.
        auto conn = factory.create();
        bool answered = false, ok = false;
        conn->addOpenHandler([&] { answered = ok = true; });
        conn->addOpenFailureHandler([&](const StoreError& e) {
            answered = true;
            if (failure) *failure = e;
        });
        conn->openAsync(file, mode);
        EXPECT_TRUE(pumpUntil(scheduler, [&] { return answered; }));
        // Null means either a failed open or no answer in time; in the second case the expectation
        // above has failed as well.
        return ok ? conn : nullptr;
    }

    // Builds a statement that records its own fate: `name` on success, "name failed" plus the
    // error's kind on failure. `kinds` grows on failures alone, so its indexes do not match those
    // of `log`.
    Statement logged(std::string name, std::string sql, std::vector<StoreValue> parameters = {}) {
        return {std::move(sql), std::move(parameters),
                [this, name](const StoreResult&) { log.push_back(name); },
                [this, name](const StoreError& e) {
                    log.push_back(name + " failed");
                    kinds.push_back(e.kind);
                }};
    }
};

// The rebuild's path: the open without creating fails on a missing file, and the
// failure handler opens again with creating; both open handlers then run in order,
// even when the first one fails.
TEST_F(SqliteStoreTest, MissingFileFailsWithoutCreatingThenOpensWithCreating) {
    auto conn = factory.create();
    StoreError error;
    // Starts as true, so the later check for false also fails if the failure handler never ran.
    bool existedAtFailure = true;
    conn->addOpenHandler([&] {
        log.push_back("open 1");
        // The scheduler catches this and counts it, which is the single failure expected at the
        // end.
        throw std::runtime_error("a failing handler ends only its own run");
    });
    conn->addOpenFailureHandler([&](const StoreError& e) {
        log.push_back("open failed");
        error = e;
        // Must be read before the openAsync below, because that call leads to the file being made.
        existedAtFailure = std::filesystem::exists(file);
        // Added after "open 1", so it runs after it when the second open succeeds.
        conn->addOpenHandler([&] { log.push_back("open 2"); });
        conn->openAsync(file, OpenMode::ReadWriteCreate);
    });
    conn->openAsync(file, OpenMode::ReadWrite);
    // Nothing has been pumped yet, so an entry here could come only from a handler run inside
    // openAsync.
    EXPECT_TRUE(log.empty()) << "answered inside the call";

    ASSERT_TRUE(pumpUntil(scheduler, [&] { return log.size() >= 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"open failed", "open 1", "open 2"}));
    EXPECT_EQ(error.kind, Kind::CannotOpen);
    EXPECT_NE(error.message.find(file.string()), std::string::npos) << error.message;
    EXPECT_FALSE(existedAtFailure);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(conn->isOpen());
    EXPECT_EQ(scheduler.failures(), 1u);
    // Opening a connection that is already open is a misuse by the caller: it throws at once and
    // does not go to the failure handlers.
    EXPECT_THROW(conn->openAsync(file, OpenMode::ReadWrite), StageError);
}

TEST_F(SqliteStoreTest, StatementsAnswerInOrderAfterTheCallAndStoreBoundValuesExactly) {
    auto conn = opened(OpenMode::ReadWriteCreate);
    ASSERT_TRUE(conn);
    // Pasted into the SQL, the quote would end the literal and the rest would be read as SQL. It
    // comes back unchanged only if it travels as a bound value.
    const std::string tricky = "it's \"quoted\"'); DROP TABLE t; --";
    const std::string persian = "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645";  // with U+200C
    StoreResult selected;
    std::int64_t inserted = -1;

    // Column n has no declared type, so SQLite converts nothing stored in it, and NULL and the
    // empty text can be told apart when read back.
    conn->execute(logged("create", "CREATE TABLE t (i INTEGER, r REAL, s TEXT, n, b BLOB)"));
    auto insert = logged("insert 1", "INSERT INTO t VALUES (?, ?, ?, ?, ?)",
                         {std::int64_t{7}, 2.5, tricky, std::monostate{}, Blob{{0, 1, 255}}});
    // Replaces the result handler alone; a failure would still be logged as "insert 1 failed".
    insert.onResult = [&](const StoreResult& r) {
        log.push_back("insert 1");
        inserted = r.rowsAffected;
    };
    conn->execute(std::move(insert));
    conn->execute(logged("insert 2", "INSERT INTO t VALUES (?, ?, ?, ?, ?)",
                         {std::int64_t{-1}, 0.0, persian, std::string(), Blob{}}));
    // Without a failure handler a failing select leaves no mark, and the wait for four entries
    // below would run out.
    conn->execute({"SELECT * FROM t ORDER BY rowid",
                   {},
                   [&](const StoreResult& r) {
                       log.push_back("select");
                       selected = r;
                   },
                   nullptr});
    EXPECT_TRUE(log.empty()) << "answered inside the call";

    ASSERT_TRUE(pumpUntil(scheduler, [&] { return log.size() >= 4; }));
    EXPECT_EQ(log, (std::vector<std::string>{"create", "insert 1", "insert 2", "select"}));
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(selected.columns, (std::vector<std::string>{"i", "r", "s", "n", "b"}));
    ASSERT_EQ(selected.rows.size(), 2u);
    const auto& a = selected.rows[0];
    EXPECT_EQ(a.at("i"), StoreValue(std::int64_t{7}));
    EXPECT_EQ(a.at("r"), StoreValue(2.5));
    EXPECT_EQ(a.at("s"), StoreValue(tricky));
    EXPECT_EQ(a.at("n"), StoreValue(std::monostate{}));
    EXPECT_EQ(a.at("b"), StoreValue(Blob{{0, 1, 255}}));
    const auto& b = selected.rows[1];
    EXPECT_EQ(b.at("s"), StoreValue(persian));
    EXPECT_EQ(b.at("n"), StoreValue(std::string()));  // an empty text is not NULL
    EXPECT_EQ(b.at("b"), StoreValue(Blob{}));         // nor is an empty blob
}

// Also a statement whose work throws on the worker: it is answered, in its place.
TEST_F(SqliteStoreTest, AFailingStatementReachesOnlyItsOwnFailureHandler) {
    auto conn = opened(OpenMode::ReadWriteCreate);
    ASSERT_TRUE(conn);
    int openFailures = 0;
    conn->addOpenFailureHandler([&](const StoreError&) { ++openFailures; });
    struct Bad {
        std::string sql;
        std::vector<StoreValue> parameters;
        StoreErrorKind kind;
    };
    const std::vector<Bad> bad = {
        {"SELEC 1", {}, Kind::Other},                       // syntax
        {"SELECT * FROM PageState", {}, Kind::MissingTable},  // no such table
        {"SELECT 1; DROP TABLE x", {}, Kind::Other},        // two statements
        {"SELECT ?", {}, Kind::Other},                      // a parameter missing
        {"SELECT 1", {std::int64_t{1}}, Kind::Other},       // a parameter too many
        {"  -- only a comment", {}, Kind::Other},           // no statement
        {"SELECT ? + 0", {valuelessParameter()}, Kind::Other},  // binding throws
    };
    // The SQL text doubles as the log name, so the expected entries can be built from the same
    // list.
    for (auto& b : bad) conn->execute(logged(b.sql, b.sql, b.parameters));
    conn->execute({"SELECT * FROM nowhere", {}, nullptr, nullptr});  // no handlers: dropped
    std::shared_ptr<std::thread::id> releasedOn;
    {
        // The result handler that never runs is still released on the book's thread.
        testing::ReleaseTracker tracker;
        // The pointer is kept outside this block because the local tracker ends with it, before
        // the scheduler is pumped.
        releasedOn = tracker.releasedOn;
        conn->execute({"SELECT * FROM nowhere", {}, [tracker](const StoreResult&) {}, nullptr});
    }
    conn->execute(logged("last", "SELECT 1"));

    // "last" was given last on the same connection, so its answer means that the others have had
    // theirs. The empty check comes first because back() on an empty vector is undefined.
    ASSERT_TRUE(pumpUntil(scheduler, [&] { return !log.empty() && log.back() == "last"; }));
    // Seven bad statements give seven "failed" entries, then "last": eight in all. The two
    // statements on "nowhere" have no failure handler and add nothing.
    std::vector<std::string> expected;
    std::vector<StoreErrorKind> expectedKinds;
    for (auto& b : bad) {
        expected.push_back(b.sql + " failed");
        expectedKinds.push_back(b.kind);
    }
    expected.push_back("last");
    EXPECT_EQ(log, expected);
    EXPECT_EQ(kinds, expectedKinds);
    EXPECT_EQ(openFailures, 0);
    // A failing statement is an ordinary answer; the scheduler counts only handlers that throw.
    EXPECT_EQ(scheduler.failures(), 0u);
    // The test's thread pumps the scheduler, so it is the book's thread here.
    EXPECT_EQ(*releasedOn, std::this_thread::get_id());
}

TEST_F(SqliteStoreTest, AStatementExecutedBeforeTheOpenAnsweredWaitsForIt) {
    runSql(file, "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES ('2');");
    auto conn = factory.create();
    StoreResult result;
    conn->addOpenHandler([&] { log.push_back("open"); });
    conn->openAsync(file, OpenMode::ReadWrite);
    // Given right after openAsync with no pumping between, so the open cannot have been answered
    // yet.
    conn->execute({"SELECT * FROM PageState",
                   {},
                   [&](const StoreResult& r) {
                       log.push_back("select");
                       result = r;
                   },
                   nullptr});
    ASSERT_TRUE(pumpUntil(scheduler, [&] { return log.size() >= 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"open", "select"}));
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].at("Page"), StoreValue(std::int64_t{2}));  // integer affinity
}

TEST_F(SqliteStoreTest, AStatementWaitingForAFailedOpenFailsToItsOwnHandler) {
    auto conn = factory.create();
    conn->addOpenFailureHandler([&](const StoreError&) { log.push_back("open failed"); });
    // The file was never made and this mode does not create it, so the open fails while the
    // statement below is waiting.
    conn->openAsync(file, OpenMode::ReadWrite);
    conn->execute(logged("select", "SELECT 1"));
    ASSERT_TRUE(pumpUntil(scheduler, [&] { return log.size() >= 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"open failed", "select failed"}));
}

// A read-write open refuses it; a read-only open reads it, and its writes fail.
TEST_F(SqliteStoreTest, AReadOnlyFileOpensOnlyForReadingAndIsLeftAsItWas) {
    runSql(file, "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES ('3');");
    const std::string before = readFile(file);
    std::shared_ptr<StoreConnection> readWrite, create, readOnly;
    // Connections made there open the file as that user.
    if (!zv::testing::runWhereReadOnly(file, [&] {
            readWrite = factory.create();
            create = factory.create();
            readOnly = factory.create();
        }))
        GTEST_SKIP() << "this user can write a file of mode 0444";

    std::vector<StoreErrorKind> failures;
    // Hides the fixture's opened() in this test, where the three opens are started together and
    // not awaited one by one.
    int opened = 0;
    for (auto& [conn, mode] : {std::pair{readWrite, OpenMode::ReadWrite}, std::pair{create, OpenMode::ReadWriteCreate},
                               std::pair{readOnly, OpenMode::ReadOnly}}) {
        conn->addOpenHandler([&] { ++opened; });
        conn->addOpenFailureHandler([&](const StoreError& e) { failures.push_back(e.kind); });
        conn->openAsync(file, mode);
    }
    readOnly->execute(logged("select", "SELECT * FROM PageState"));
    readOnly->execute(logged("update", "UPDATE PageState SET Page = ?", {std::int64_t{1}}));
    // Each connection answers on its own worker: wait for all three.
    ASSERT_TRUE(pumpUntil(scheduler, [&] { return log.size() >= 2 && failures.size() >= 2; }));
    // Asking to create does not help with a file that exists but cannot be written: both writing
    // modes fail in the same way.
    EXPECT_EQ(failures, (std::vector<StoreErrorKind>{Kind::ReadOnly, Kind::ReadOnly}));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"select", "update failed"}));
    EXPECT_EQ(kinds, (std::vector<StoreErrorKind>{Kind::ReadOnly}));
    EXPECT_EQ(readFile(file), before);
}

// Another program holds the file locked: the open waits the busy wait, then fails.
TEST_F(SqliteStoreTest, ALockedFileFailsTheOpenAfterTheBusyWait) {
    // A separate scheduler and factory, so that the wait can be cut to 100 ms. The scheduler comes
    // first because the factory uses it and must be destroyed before it.
    Scheduler quick;
    SqliteStoreFactory impatient(quick, std::chrono::milliseconds(100));
    runSql(file, "CREATE TABLE t (v int)");
    zv::testing::HeldLock lock(file);
    auto conn = impatient.create();
    StoreError failure;
    bool failed = false;
    conn->addOpenFailureHandler([&](const StoreError& e) {
        failure = e;
        failed = true;
    });
    // Taken just before the open. Only a lower bound is checked, since an upper one would depend
    // on how busy the machine is.
    const auto started = std::chrono::steady_clock::now();
    conn->openAsync(file, OpenMode::ReadWrite);
    ASSERT_TRUE(pumpUntil(quick, [&] { return failed; }));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100)) << "it waited";
    EXPECT_EQ(failure.kind, Kind::Busy) << failure.message;
    lock.release();
    // Goes through the fixture's own factory. Success shows that the lock was the sole cause of
    // the failure, not the file.
    EXPECT_TRUE(opened(OpenMode::ReadWrite)) << "free again, it opens";
}

TEST_F(SqliteStoreTest, AFileThatIsNotADatabaseOrIsDamagedFailsTheOpenAndIsLeftAsItWas) {
    // A database holding one table, one row, in two pages of 4096.
    runSql(file, "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (2);");
    const std::string store = readFile(file);
    // The cuts below rely on this layout: 4096 keeps exactly the first page, and 5000 keeps it
    // plus 904 bytes of the second.
    ASSERT_EQ(store.size(), 8192u);
    std::string badSchema = store;
    const std::string sql = "CREATE TABLE PageState (Page int)";
    // The new text is as long as the old one, 32 spaces and a "(" for 33 characters, so no offset
    // or record length in the page shifts. The file stays well formed down to the schema's SQL,
    // which no longer parses.
    badSchema.replace(badSchema.find(sql), sql.size(), std::string(sql.size() - 1, ' ') + "(");
    struct Foreign {
        const char* name;
        std::string bytes;
        StoreErrorKind kind;
    };
    // The length 16 in the third entry keeps the header's closing zero byte, which a plain C
    // string would lose; 16 + 4080 fills one page of 4096. A file that fails to pass as SQLite is
    // NotADatabase, while one with a good header and broken content is Corrupt.
    const std::vector<Foreign> files = {
        {"text", "this is not a database\n", Kind::NotADatabase},
        {"long garbage", std::string(8192, '\x5A'), Kind::NotADatabase},
        {"header then garbage", std::string("SQLite format 3\0", 16) + std::string(4080, '\xFF'),
         Kind::NotADatabase},
        {"a malformed schema", badSchema, Kind::Corrupt},
        {"cut at a page's end", store.substr(0, 4096), Kind::Corrupt},
        {"cut inside a page", store.substr(0, 5000), Kind::Corrupt},
    };
    for (auto& f : files) {
        SCOPED_TRACE(f.name);
        writeFile(file, f.bytes);
        for (auto mode : {OpenMode::ReadWrite, OpenMode::ReadWriteCreate, OpenMode::ReadOnly}) {
            // New for each mode, so a kind left from the mode before cannot satisfy the check.
            StoreError failure;
            EXPECT_FALSE(opened(mode, &failure));
            EXPECT_EQ(failure.kind, f.kind) << failure.message;
            EXPECT_FALSE(failure.message.empty());
        }
        // Compared after all three modes, so a write by any of them would show.
        EXPECT_EQ(readFile(file), f.bytes);
    }
    // Puts the undamaged bytes back under the same path, to show that the failures came from the
    // content.
    writeFile(file, store);
    EXPECT_TRUE(opened(OpenMode::ReadWrite)) << "the whole file opens";
}

// A pipe would hold the worker for ever on its first read.
TEST_F(SqliteStoreTest, APathThatIsNoRegularFileFailsTheOpenBeforeItIsRead) {
    for (const char* kind : {"folder", "pipe"}) {
        SCOPED_TRACE(kind);
        // Clears the folder of the round before, since mkfifo fails on a path that exists. In the
        // first round there is nothing to remove, which is no error.
        std::filesystem::remove_all(file);
        // The std::string makes this compare the text; two const char* would compare addresses.
        if (kind == std::string("folder"))
            std::filesystem::create_directory(file);
        else
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        const auto type = std::filesystem::status(file).type();
        for (auto mode : {OpenMode::ReadWrite, OpenMode::ReadWriteCreate}) {
            StoreError failure;
            EXPECT_FALSE(opened(mode, &failure));
            EXPECT_EQ(failure.kind, Kind::CannotOpen) << failure.message;
        }
        // The creating mode must not replace what stands at the path with a new file.
        EXPECT_EQ(std::filesystem::status(file).type(), type);
    }
}

TEST_F(SqliteStoreTest, ADroppedConnectionsStatementsStillRunAndTheirAnswersAreDropped) {
    auto conn = opened(OpenMode::ReadWriteCreate);
    ASSERT_TRUE(conn);
    int answered = 0;
    conn->execute({"CREATE TABLE t (v int)", {}, [&](const StoreResult&) { ++answered; }, nullptr});
    for (int i = 0; i < 200; ++i)
        conn->execute({"INSERT INTO t VALUES (?)",
                       {std::int64_t{i}},
                       [&](const StoreResult&) { ++answered; },
                       nullptr});
    // Drops the test's hold on the connection while up to 201 statements, the create and 200
    // inserts, may still be waiting.
    conn.reset();  // the book's thread does not wait for them
    ASSERT_TRUE(factory.finishAll(std::chrono::seconds(20)));  // the exit does

    EXPECT_EQ(countRows(file, "t"), 200);
    // Gives any queued answer its chance to run. Without this, a count of 0 could just mean that
    // the answers were still waiting.
    scheduler.processEvents();
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(factory.idle());
}

// The exit waits for what the store was given, but not for ever: a statement that
// still runs after the limit is interrupted, and those behind it still run. Work
// given after the exit fails, after every earlier answer.
TEST_F(SqliteStoreTest, TheExitInterruptsAStatementThatRunsOnAndFailsWorkGivenAfterIt) {
    auto conn = opened(OpenMode::ReadWriteCreate);
    ASSERT_TRUE(conn);
    conn->execute(logged("create", "CREATE TABLE t (v int)"));
    // The recursion has no end condition, so this statement ends only by being interrupted.
    conn->execute(logged("endless", "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                                    "SELECT count(*) FROM n"));
    conn->execute(logged("write", "INSERT INTO t VALUES (?)", {std::int64_t{2}}));
    EXPECT_FALSE(factory.idle());
    // True although the 100 ms ran out: after the interruption the remaining work came to its end.
    EXPECT_TRUE(factory.finishAll(std::chrono::milliseconds(100)));
    EXPECT_EQ(countRows(file, "t"), 1) << "the write behind it is kept";

    conn->execute(logged("late", "SELECT 1"));
    // The exit does not close the connection in this respect: it still counts as open, so a second
    // open throws.
    EXPECT_THROW(conn->openAsync(file, OpenMode::ReadWrite), StageError);  // it is open
    ASSERT_TRUE(pumpUntil(scheduler, [&] { return log.size() >= 4; }));
    EXPECT_EQ(log, (std::vector<std::string>{"create", "endless failed", "write", "late failed"}));
    // Two of the four answers are failures: the interrupted statement is Other, and the one given
    // after the exit is NotOpen.
    EXPECT_EQ(kinds, (std::vector<StoreErrorKind>{Kind::Other, Kind::NotOpen}));
}

TEST_F(SqliteStoreTest, AConnectionMadeAfterTheExitFailsItsOpenThroughTheQueue) {
    // Nothing was given to the store, so there is nothing to wait for; the call matters because it
    // ends the factory's working life.
    ASSERT_TRUE(factory.finishAll(std::chrono::milliseconds(100)));
    StoreError failure;
    // opened() itself expects an answer by way of the scheduler, so this also shows that openAsync
    // did not throw.
    ASSERT_FALSE(opened(OpenMode::ReadWriteCreate, &failure));
    EXPECT_EQ(failure.kind, Kind::NotOpen);
    // The creating mode would have made the file, so its absence shows that the open never got
    // that far.
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace zv::services
