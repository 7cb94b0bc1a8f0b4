#include "services/sqlite_store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <type_traits>

#include "stage/scheduler.hpp"
#include "services/serial_worker.hpp"
#include "services/store_open_handlers.hpp"

namespace zv::services {
namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using PreparedStatement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

StoreErrorKind kindOf(int code, const std::string& message) {
    switch (code & 0xFF) {
        case SQLITE_NOTADB:
            return StoreErrorKind::NotADatabase;
        case SQLITE_CORRUPT:
            return StoreErrorKind::Corrupt;
        case SQLITE_READONLY:
            return StoreErrorKind::ReadOnly;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreErrorKind::Busy;
        case SQLITE_CANTOPEN:
            return StoreErrorKind::CannotOpen;
        case SQLITE_ERROR:
            // SQLite tells a missing table from other errors only in its text.
            if (message.starts_with("no such table")) return StoreErrorKind::MissingTable;
            return StoreErrorKind::Other;
        default:
            return StoreErrorKind::Other;
    }
}

StoreError errorOf(sqlite3* db, const std::string& what) {
    int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {kindOf(code, message), what + ": " + message, code};
}

StoreError misuse(const std::string& message) {
    return {StoreErrorKind::Other, message, SQLITE_MISUSE};
}

StoreError notOpen() {
    return {StoreErrorKind::NotOpen, "the store is not open", SQLITE_MISUSE};
}

StoreError finished() {
    return {StoreErrorKind::NotOpen, "the store has closed", SQLITE_MISUSE};
}

// What a job's work threw, as its failure.
StoreError thrown(const std::string& what) {
    try {
        throw;
    } catch (const std::exception& e) {
        return {StoreErrorKind::Other, what + ": " + e.what(), 0};
    } catch (...) {
        return {StoreErrorKind::Other, what, 0};
    }
}

// With URI file names enabled in the library, a name beginning "file:" would be
// read as a URI; a path that does not start at the root is made explicit.
std::string fileNameFor(const std::filesystem::path& file) {
    std::string name = file.string();
    if (name.empty() || name.front() != '/') name = "./" + name;
    return name;
}

// The same file as a URI that tells SQLite nothing else changes it: how a store in
// write-ahead-log mode is read where its shared-memory file cannot be made (a
// read-only mount, a folder the user may not write).
std::string immutableUriFor(const std::filesystem::path& file) {
    std::string uri = "file:";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

bool bind(sqlite3_stmt* stmt, int index, const StoreValue& value) {
    return std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return sqlite3_bind_null(stmt, index) == SQLITE_OK;
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return sqlite3_bind_int64(stmt, index, v) == SQLITE_OK;
            } else if constexpr (std::is_same_v<T, double>) {
                return sqlite3_bind_double(stmt, index, v) == SQLITE_OK;
            } else if constexpr (std::is_same_v<T, std::string>) {
                return sqlite3_bind_text64(stmt, index, v.data(), v.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8) == SQLITE_OK;
            } else {
                // An empty blob is still a blob, not NULL.
                if (v.bytes.empty()) return sqlite3_bind_zeroblob(stmt, index, 0) == SQLITE_OK;
                return sqlite3_bind_blob64(stmt, index, v.bytes.data(), v.bytes.size(),
                                           SQLITE_TRANSIENT) == SQLITE_OK;
            }
        },
        value);
}

StoreValue columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, i);
        case SQLITE_TEXT: {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            return std::string(text ? text : "",
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
        }
        case SQLITE_BLOB: {
            auto data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, i));
            Blob blob;
            if (data) blob.bytes.assign(data, data + sqlite3_column_bytes(stmt, i));
            return blob;
        }
        default:
            return std::monostate{};
    }
}

// Reads as much of the file as a store's first statements need, so that a file
// that is not a database, or is a damaged one, fails the open and not a statement.
int validate(sqlite3* db, const std::filesystem::path& file, StoreError& error,
                            const std::string& what) {
    // Loading the schema reads the header and the schema's pages: a foreign file
    // fails with NOTADB, a malformed schema or a missing page with CORRUPT.
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &raw, nullptr);
    PreparedStatement check(raw);
    if (rc != SQLITE_OK) return rc;
    if (sqlite3_step(raw) != SQLITE_ROW) return sqlite3_extended_errcode(db);
    check.reset();
    // A file cut short inside a page reads back as zeros, which SQLite takes for
    // data: compare its length with the one its header gives. (Pages still in a
    // write-ahead log are not in the file yet.)
    std::error_code ec;
    if (std::filesystem::exists(file.string() + "-wal", ec)) return SQLITE_OK;
    auto length = std::filesystem::file_size(file, ec);
    std::int64_t pages = 0, pageSize = 0;
    for (auto [pragma, into] : {std::pair{"PRAGMA page_count", &pages}, std::pair{"PRAGMA page_size", &pageSize}}) {
        rc = sqlite3_prepare_v2(db, pragma, -1, &raw, nullptr);
        PreparedStatement statement(raw);
        if (rc != SQLITE_OK) return rc;
        if (sqlite3_step(raw) != SQLITE_ROW) return sqlite3_extended_errcode(db);
        *into = sqlite3_column_int64(raw, 0);
    }
    if (!ec && static_cast<std::uintmax_t>(pages) * static_cast<std::uintmax_t>(pageSize) > length) {
        error = {StoreErrorKind::Corrupt, what + ": the file is cut short, shorter than its header says",
                 SQLITE_CORRUPT};
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

}  // namespace

// A connection's worker and its file. The factory keeps it until the exit, so that
// work given to a connection the book has dropped still runs to its end.
class SqliteBackEnd {
  public:
    SqliteBackEnd(std::weak_ptr<const void> owner, std::chrono::milliseconds busyWait)
        : owner_(std::move(owner)), busyWait_(busyWait) {}
    ~SqliteBackEnd() { finish(); }

    bool post(std::function<void()> job) { return worker_.post(std::move(job)); }
    bool idle() const { return worker_.idle(); }
    bool ownerGone() const { return owner_.expired(); }

    void finish() {
        worker_.finish();
        close();
    }
    bool finishWithin(std::chrono::milliseconds limit) {
        if (!worker_.finishWithin(limit)) return false;
        close();
        return true;
    }
    // From any thread: the statement running now fails.
    void interrupt() {
        std::lock_guard lock(dbMutex_);
        if (db_) sqlite3_interrupt(db_);
    }

    // On the worker, until finish() has joined it.
    bool open(const std::filesystem::path& file, OpenMode mode, StoreError& error);
    bool run(const Statement& statement, StoreResult& result, StoreError& error);

  private:
    void setDb(sqlite3* db) {
        std::lock_guard lock(dbMutex_);  // interrupt() reads it from another thread
        if (db_) sqlite3_close_v2(db_);
        db_ = db;
    }
    void close() { setDb(nullptr); }

    std::weak_ptr<const void> owner_;
    std::chrono::milliseconds busyWait_;
    std::mutex dbMutex_;
    sqlite3* db_ = nullptr;
    SerialWorker worker_{"the progress store"};  // last: joined first, before the rest goes
};

bool SqliteBackEnd::open(const std::filesystem::path& file, OpenMode mode, StoreError& error) {
    close();
    const std::string what = "cannot open the store \"" + file.string() + "\"";
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = {StoreErrorKind::CannotOpen, what + ": it is not a regular file", SQLITE_CANTOPEN};
        return false;
    }
    int flags = SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::ReadOnly) flags |= SQLITE_OPEN_READONLY;
    else flags |= SQLITE_OPEN_READWRITE;
    if (mode == OpenMode::ReadWriteCreate) flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(fileNameFor(file).c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, static_cast<int>(busyWait_.count()));
        if (mode != OpenMode::ReadOnly && sqlite3_db_readonly(db, "main") == 1) {
            error = {StoreErrorKind::ReadOnly, what + ": the file can only be opened for reading",
                     SQLITE_READONLY};
            sqlite3_close_v2(db);
            return false;
        }
        rc = validate(db, file, error, what);
    }
    if (rc != SQLITE_OK && mode == OpenMode::ReadOnly && error.message.empty()) {
        // Damage is damage however the file is opened; anything else may be the
        // missing shared-memory file of a write-ahead log.
        const int code = sqlite3_extended_errcode(db) & 0xFF;
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT) {
            sqlite3* immutable = nullptr;
            if (sqlite3_open_v2(immutableUriFor(file).c_str(), &immutable,
                                SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
                sqlite3_extended_result_codes(immutable, 1);
                StoreError ignored;
                if (validate(immutable, file, ignored, what) == SQLITE_OK) {
                    sqlite3_close_v2(db);
                    setDb(immutable);
                    return true;
                }
            }
            sqlite3_close_v2(immutable);
        }
    }
    if (rc != SQLITE_OK) {
        if (error.message.empty()) error = errorOf(db, what);
        sqlite3_close_v2(db);
        return false;
    }
    setDb(db);
    return true;
}

bool SqliteBackEnd::run(const Statement& st, StoreResult& result, StoreError& error) {
    if (!db_) {
        error = notOpen();
        return false;
    }
    if (st.sql.size() > INT_MAX) {
        error = misuse("the statement is too long");
        return false;
    }
    const char* begin = st.sql.data();
    const char* end = begin + st.sql.size();
    const char* tail = nullptr;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, begin, static_cast<int>(st.sql.size()), &raw, &tail) != SQLITE_OK) {
        error = errorOf(db_, "the statement failed");
        return false;
    }
    PreparedStatement stmt(raw);
    if (!stmt) {
        error = misuse("the statement holds no SQL");
        return false;
    }
    // What follows the first statement may only be blanks and comments.
    sqlite3_stmt* rest = nullptr;
    int restRc = sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &rest, nullptr);
    PreparedStatement restHolder(rest);
    if (restRc != SQLITE_OK || rest) {
        error = misuse("the statement holds more than one SQL statement");
        return false;
    }
    const int expected = sqlite3_bind_parameter_count(raw);
    if (static_cast<std::size_t>(expected) != st.parameters.size()) {
        error = misuse("the statement expects " + std::to_string(expected) + " parameters, got " +
                       std::to_string(st.parameters.size()));
        return false;
    }
    for (int i = 0; i < expected; ++i) {
        if (!bind(raw, i + 1, st.parameters[static_cast<std::size_t>(i)])) {
            error = errorOf(db_, "cannot bind parameter " + std::to_string(i + 1));
            return false;
        }
    }
    const int columns = sqlite3_column_count(raw);
    for (int i = 0; i < columns; ++i) {
        const char* name = sqlite3_column_name(raw, i);
        result.columns.emplace_back(name ? name : "");
    }
    for (;;) {
        int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            error = errorOf(db_, "the statement failed");
            return false;
        }
        StoreRow row;
        for (int i = 0; i < columns; ++i) row.emplace(result.columns[static_cast<std::size_t>(i)], columnValue(raw, i));
        result.rows.push_back(std::move(row));
    }
    result.rowsAffected = sqlite3_stmt_readonly(raw) ? 0 : sqlite3_changes64(db_);
    return true;
}

namespace {

using Token = std::weak_ptr<StoreOpenHandlers>;

void answerOpen(stage::Scheduler& scheduler, const Token& token, bool ok, StoreError error) {
    scheduler.post([token, ok, error = std::move(error)] {
        if (auto handlers = token.lock()) ok ? handlers->opened() : handlers->failed(error);
    }, "the store's open answer");
}

// Both handlers go back to the book's thread, so that what they hold is released
// there, whichever of them runs.
void answerStatement(stage::Scheduler& scheduler, const Token& token, Statement& statement, bool ok,
                     StoreResult result, StoreError error) {
    if (!statement.onResult && !statement.onFailure) return;
    scheduler.post([token, ok, onResult = std::move(statement.onResult),
                    onFailure = std::move(statement.onFailure), result = std::move(result),
                    error = std::move(error)] {
        if (token.expired()) return;
        if (ok && onResult) onResult(result);
        if (!ok && onFailure) onFailure(error);
    }, "a store statement's answer");
}

}  // namespace

// What the book holds: its handlers, and the token that its answers check.
class SqliteStoreConnection final : public StoreConnection {
  public:
    SqliteStoreConnection(stage::Scheduler& scheduler, std::shared_ptr<StoreOpenHandlers> handlers,
                          std::shared_ptr<SqliteBackEnd> backEnd)
        : scheduler_(scheduler), handlers_(std::move(handlers)), backEnd_(std::move(backEnd)) {}

    void addOpenHandler(std::function<void()> handler) override {
        handlers_->addOpenHandler(std::move(handler));
    }
    void addOpenFailureHandler(std::function<void(const StoreError&)> handler) override {
        handlers_->addFailureHandler(std::move(handler));
    }
    bool isOpen() const override { return handlers_->isOpen(); }

    void openAsync(const std::filesystem::path& file, OpenMode mode) override {
        handlers_->beginOpen();
        Token token = handlers_;
        bool posted = post([&scheduler = scheduler_, backEnd = backEnd_.get(), token, file, mode] {
            StoreError error;
            bool ok = false;
            try {
                ok = backEnd->open(file, mode, error);
            } catch (...) {
                error = thrown("cannot open the store");
            }
            answerOpen(scheduler, token, ok, std::move(error));
        });
        if (!posted) answerOpen(scheduler_, token, false, finished());
    }

    void execute(Statement statement) override {
        Token token = handlers_;
        // Shared with the job, so that a post that fails can still answer it.
        auto pending = std::make_shared<Statement>(std::move(statement));
        bool posted = post([&scheduler = scheduler_, backEnd = backEnd_.get(), token, pending] {
            StoreResult result;
            StoreError error;
            bool ok = false;
            try {
                ok = backEnd->run(*pending, result, error);
            } catch (...) {
                ok = false;
                result = {};
                error = thrown("the statement failed");
            }
            answerStatement(scheduler, token, *pending, ok, std::move(result), std::move(error));
        });
        // A post fails once the store has finished, when every earlier answer is
        // already queued: this one still comes after them.
        if (!posted) answerStatement(scheduler_, token, *pending, false, {}, finished());
    }

  private:
    bool post(std::function<void()> job) {
        try {
            return backEnd_->post(std::move(job));
        } catch (...) {
            return false;  // not queued (out of memory): answered as a failure
        }
    }

    stage::Scheduler& scheduler_;
    std::shared_ptr<StoreOpenHandlers> handlers_;
    std::shared_ptr<SqliteBackEnd> backEnd_;  // the factory's too; whichever goes last ends it
};

SqliteStoreFactory::SqliteStoreFactory(stage::Scheduler& scheduler, std::chrono::milliseconds busyWait)
    : scheduler_(scheduler), busyWait_(busyWait) {}

SqliteStoreFactory::~SqliteStoreFactory() {
    for (auto& b : backEnds_) b->finish();
}

std::shared_ptr<StoreConnection> SqliteStoreFactory::create() {
    // A back end whose connection is gone and whose work is done has nothing left to do.
    std::erase_if(backEnds_, [](const auto& b) { return b->ownerGone() && b->idle(); });
    auto handlers = std::make_shared<StoreOpenHandlers>(scheduler_);
    auto backEnd = std::make_shared<SqliteBackEnd>(handlers, busyWait_);
    if (finished_) backEnd->finish();  // after the exit: its work fails
    backEnds_.push_back(backEnd);
    return std::make_shared<SqliteStoreConnection>(scheduler_, std::move(handlers), std::move(backEnd));
}

bool SqliteStoreFactory::idle() const {
    return std::all_of(backEnds_.begin(), backEnds_.end(), [](const auto& b) { return b->idle(); });
}

bool SqliteStoreFactory::finishAll(std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kPoll{20};
    const auto deadline = Clock::now() + limit;
    const auto giveUp = deadline + kInterruptGrace;
    auto until = [](Clock::time_point t) {
        return std::max(std::chrono::milliseconds(0),
                        std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()));
    };
    finished_ = true;
    bool all = true;
    for (auto& b : backEnds_) {
        bool done = b->finishWithin(until(deadline));
        // Interrupted again at each poll, so that every slow statement behind it
        // ends too; only a file that does not answer at all keeps the worker.
        while (!done && Clock::now() < giveUp) {
            b->interrupt();
            done = b->finishWithin(std::min(kPoll, until(giveUp)));
        }
        all = all && done;
    }
    return all;
}

}  // namespace zv::services
