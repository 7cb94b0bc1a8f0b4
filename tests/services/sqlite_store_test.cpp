#include "services/sqlite_store.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/service_test_support.hpp"
#include "stage/scheduler.hpp"
#include "stage/stage_error.hpp"

namespace zv::services {
namespace {

using namespace zv::stage;

using testing::pumpUntil;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

long long countRows(const std::filesystem::path& file, const std::string& table) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + table).c_str(), -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

struct SqliteStoreTest : ::testing::Test {
    Scheduler scheduler;  // first: outlives the factory and its workers
    TempFolder folder;
    SqliteStoreFactory factory{scheduler};
    std::filesystem::path file = folder / "ZorvelanDB.db";
    std::vector<std::string> log;

    // A connection whose open has answered; `failure` gets the open failure, if any.
    std::shared_ptr<StoreConnection> opened(OpenMode mode, StoreError* failure = nullptr) {
        auto conn = factory.create();
        bool answered = false, ok = false;
        conn->addOpenHandler([&] { answered = ok = true; });
        conn->addOpenFailureHandler([&](const StoreError& e) {
            answered = true;
            if (failure) *failure = e;
        });
        conn->openAsync(file, mode);
        EXPECT_TRUE(pumpUntil(scheduler, [&] { return answered; }));
        return ok ? conn : nullptr;
    }

    Statement logged(std::string name, std::string sql, std::vector<StoreValue> parameters = {}) {
        return {std::move(sql), std::move(parameters),
                [this, name](const StoreResult&) { log.push_back(name); },
                [this, name](const StoreError&) { log.push_back(name + " failed"); }};
    }
};

// The rebuild's path: the open without creating fails on a missing file, and the
// failure handler opens again with creating; both open handlers then run in order,
// even when the first one fails.
TEST_F(SqliteStoreTest, MissingFileFailsWithoutCreatingThenOpensWithCreating) {
    auto conn = factory.create();
    int errorCode = 0;
    bool existedAtFailure = true;
    conn->addOpenHandler([&] {
        log.push_back("open 1");
        throw std::runtime_error("a failing handler ends only its own run");
    });
    conn->addOpenFailureHandler([&](const StoreError& e) {
        log.push_back("open failed");
        errorCode = e.code;
        existedAtFailure = std::filesystem::exists(file);
        conn->addOpenHandler([&] { log.push_back("open 2"); });
        conn->openAsync(file, OpenMode::ReadWriteCreate);
    });
    conn->openAsync(file, OpenMode::ReadWrite);
    EXPECT_TRUE(log.empty()) << "answered inside the call";

    ASSERT_TRUE(pumpUntil(scheduler, [&] { return log.size() >= 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"open failed", "open 1", "open 2"}));
    EXPECT_EQ(errorCode & 0xFF, SQLITE_CANTOPEN);
    EXPECT_FALSE(existedAtFailure);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(conn->isOpen());
    EXPECT_EQ(scheduler.failures(), 1u);
    EXPECT_THROW(conn->openAsync(file, OpenMode::ReadWrite), StageError);
}

TEST_F(SqliteStoreTest, StatementsAnswerInOrderAfterTheCallAndStoreBoundValuesExactly) {
    auto conn = opened(OpenMode::ReadWriteCreate);
    ASSERT_TRUE(conn);
    const std::string tricky = "it's \"quoted\"'); DROP TABLE t; --";
    const std::string persian = "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645";  // with U+200C
    StoreResult selected;
    std::int64_t inserted = -1;

    conn->execute(logged("create", "CREATE TABLE t (i INTEGER, r REAL, s TEXT, n, b BLOB)"));
    auto insert = logged("insert 1", "INSERT INTO t VALUES (?, ?, ?, ?, ?)",
                         {std::int64_t{7}, 2.5, tricky, std::monostate{}, Blob{{0, 1, 255}}});
    insert.onResult = [&](const StoreResult& r) {
        log.push_back("insert 1");
        inserted = r.rowsAffected;
    };
    conn->execute(std::move(insert));
    conn->execute(logged("insert 2", "INSERT INTO t VALUES (?, ?, ?, ?, ?)",
                         {std::int64_t{-1}, 0.0, persian, std::string(), Blob{}}));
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

TEST_F(SqliteStoreTest, AFailingStatementReachesOnlyItsOwnFailureHandler) {
    auto conn = opened(OpenMode::ReadWriteCreate);
    ASSERT_TRUE(conn);
    int openFailures = 0;
    conn->addOpenFailureHandler([&](const StoreError&) { ++openFailures; });
    const std::vector<std::pair<std::string, std::vector<StoreValue>>> bad = {
        {"SELEC 1", {}},                  // syntax
        {"SELECT * FROM PageState", {}},  // no such table
        {"SELECT 1; DROP TABLE x", {}},   // two statements
        {"SELECT ?", {}},                 // a parameter missing
        {"SELECT 1", {std::int64_t{1}}},  // a parameter too many
        {"  -- only a comment", {}},      // no statement
    };
    for (auto& [sql, params] : bad) conn->execute(logged(sql, sql, params));
    conn->execute({"SELECT * FROM nowhere", {}, nullptr, nullptr});  // no handlers: dropped
    std::shared_ptr<std::thread::id> releasedOn;
    {
        // The result handler that never runs is still released on the book's thread.
        testing::ReleaseTracker tracker;
        releasedOn = tracker.releasedOn;
        conn->execute({"SELECT * FROM nowhere", {}, [tracker](const StoreResult&) {}, nullptr});
    }
    conn->execute(logged("last", "SELECT 1"));

    ASSERT_TRUE(pumpUntil(scheduler, [&] { return !log.empty() && log.back() == "last"; }));
    std::vector<std::string> expected;
    for (auto& [sql, params] : bad) expected.push_back(sql + " failed");
    expected.push_back("last");
    EXPECT_EQ(log, expected);
    EXPECT_EQ(openFailures, 0);
    EXPECT_EQ(scheduler.failures(), 0u);
    EXPECT_EQ(*releasedOn, std::this_thread::get_id());
}

TEST_F(SqliteStoreTest, AStatementExecutedBeforeTheOpenAnsweredWaitsForIt) {
    runSql(file, "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES ('2');");
    auto conn = factory.create();
    StoreResult result;
    conn->addOpenHandler([&] { log.push_back("open"); });
    conn->openAsync(file, OpenMode::ReadWrite);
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
    conn->openAsync(file, OpenMode::ReadWrite);
    conn->execute(logged("select", "SELECT 1"));
    ASSERT_TRUE(pumpUntil(scheduler, [&] { return log.size() >= 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"open failed", "select failed"}));
}

// Root may write any file, so the file is made read-only for a thread whose
// file-system user is not root; the connection made there keeps that user.
TEST_F(SqliteStoreTest, AReadOnlyFileFailsTheOpenAndIsLeftAsItWas) {
    runSql(file, "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES ('3');");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string before = readFile(file);
    std::shared_ptr<StoreConnection> readWrite, create;
    bool readOnly = false;
    std::thread([&] {
        if (::geteuid() == 0) {
            ::setfsuid(65534);
            if (static_cast<int>(::setfsuid(static_cast<uid_t>(-1))) != 65534) return;
        }
        int fd = ::open(file.c_str(), O_RDWR);
        readOnly = fd < 0;
        if (fd >= 0) ::close(fd);
        readWrite = factory.create();
        create = factory.create();
    }).join();
    if (!readOnly)
        GTEST_SKIP()
            << "this user can write a file of mode 0444, and cannot take another user's rights";

    std::vector<int> codes;
    for (auto& [conn, mode] : {std::pair{readWrite, OpenMode::ReadWrite},
                               std::pair{create, OpenMode::ReadWriteCreate}}) {
        conn->addOpenHandler([&] { codes.push_back(0); });
        conn->addOpenFailureHandler([&](const StoreError& e) { codes.push_back(e.code); });
        conn->openAsync(file, mode);
    }
    ASSERT_TRUE(pumpUntil(scheduler, [&] { return codes.size() >= 2; }));
    EXPECT_EQ(codes, (std::vector<int>{SQLITE_READONLY, SQLITE_READONLY}));
    EXPECT_EQ(readFile(file), before);
}

TEST_F(SqliteStoreTest, AFileThatIsNotADatabaseFailsTheOpenAndIsLeftAsItWas) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"text", "this is not a database\n"},
        {"long garbage", std::string(8192, '\x5A')},
        {"header then garbage", std::string("SQLite format 3\0", 16) + std::string(4080, '\xFF')},
    };
    for (auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        writeFile(file, bytes);
        for (auto mode : {OpenMode::ReadWrite, OpenMode::ReadWriteCreate}) {
            StoreError failure;
            EXPECT_FALSE(opened(mode, &failure));
            EXPECT_NE(failure.code, SQLITE_OK);
            EXPECT_FALSE(failure.message.empty());
        }
        EXPECT_EQ(readFile(file), bytes);
    }
}

TEST_F(SqliteStoreTest, DestroyingTheConnectionFinishesItsStatementsAndDropsTheirAnswers) {
    auto conn = opened(OpenMode::ReadWriteCreate);
    ASSERT_TRUE(conn);
    int answered = 0;
    conn->execute({"CREATE TABLE t (v int)", {}, [&](const StoreResult&) { ++answered; }, nullptr});
    for (int i = 0; i < 200; ++i)
        conn->execute({"INSERT INTO t VALUES (?)",
                       {std::int64_t{i}},
                       [&](const StoreResult&) { ++answered; },
                       nullptr});
    conn.reset();  // the exit: statements in flight and waiting run to their end

    EXPECT_EQ(countRows(file, "t"), 200);
    scheduler.processEvents();
    EXPECT_EQ(answered, 0);
}

}  // namespace
}  // namespace zv::services
