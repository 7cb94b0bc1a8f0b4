#include "services/sqlite_store.hpp"

#include <sqlite3.h>

#include <climits>
#include <memory>
#include <string>
#include <type_traits>

#include "stage/scheduler.hpp"
#include "services/serial_worker.hpp"
#include "services/store_open_handlers.hpp"

namespace zv::services {
namespace {

constexpr int kBusyTimeoutMs = 3000;

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using PreparedStatement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

StoreError errorOf(sqlite3* db, const std::string& what) {
    int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {code, what + ": " + message};
}

StoreError misuse(const std::string& message) {
    return {SQLITE_MISUSE, message};
}

// With URI file names enabled in the library, a name beginning "file:" would be
// read as a URI; a path that does not start at the root is made explicit.
std::string fileNameFor(const std::filesystem::path& file) {
    std::string name = file.string();
    if (name.empty() || name.front() != '/') name = "./" + name;
    return name;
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

}  // namespace

class SqliteStoreConnection final : public StoreConnection {
  public:
    explicit SqliteStoreConnection(stage::Scheduler& scheduler)
        : scheduler_(scheduler), handlers_(std::make_shared<StoreOpenHandlers>(scheduler)) {}
    ~SqliteStoreConnection() override { finish(); }

    void addOpenHandler(std::function<void()> handler) override {
        handlers_->addOpenHandler(std::move(handler));
    }
    void addOpenFailureHandler(std::function<void(const StoreError&)> handler) override {
        handlers_->addFailureHandler(std::move(handler));
    }
    bool isOpen() const override { return handlers_->isOpen(); }

    void openAsync(const std::filesystem::path& file, OpenMode mode) override {
        handlers_->beginOpen();
        worker_.post([this, file, mode] {
            StoreError error;
            bool ok = openOnWorker(file, mode, error);
            scheduler_.post([token = std::weak_ptr(handlers_), ok, error] {
                if (auto handlers = token.lock()) ok ? handlers->opened() : handlers->failed(error);
            });
        });
    }

    void execute(Statement statement) override {
        worker_.post(
            [this, token = std::weak_ptr(handlers_), statement = std::move(statement)]() mutable {
                StoreResult result;
                StoreError error;
                bool ok = runOnWorker(statement, result, error);
                if (!statement.onResult && !statement.onFailure) return;
                // Both handlers go back to the book's thread, so that what they hold is
                // released there, whichever of them runs.
                scheduler_.post([token, ok, onResult = std::move(statement.onResult),
                                 onFailure = std::move(statement.onFailure),
                                 result = std::move(result), error = std::move(error)] {
                    if (token.expired()) return;
                    if (ok && onResult) onResult(result);
                    if (!ok && onFailure) onFailure(error);
                });
            });
    }

    void finish() {
        worker_.finish();
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

  private:
    // Only the worker touches db_, until finish() has joined it.
    bool openOnWorker(const std::filesystem::path& file, OpenMode mode, StoreError& error) {
        if (db_) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
        }
        const std::string what = "cannot open the store \"" + file.string() + "\"";
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
        if (mode == OpenMode::ReadWriteCreate) flags |= SQLITE_OPEN_CREATE;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(fileNameFor(file).c_str(), &db, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            if (sqlite3_db_readonly(db, "main") == 1) {
                error = {SQLITE_READONLY, what + ": the file can only be opened for reading"};
                sqlite3_close_v2(db);
                return false;
            }
            // Reading the schema makes a file that is not a database fail here.
            sqlite3_stmt* raw = nullptr;
            rc = sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &raw, nullptr);
            PreparedStatement check(raw);
            if (rc == SQLITE_OK)
                rc = sqlite3_step(raw) == SQLITE_ROW ? SQLITE_OK : sqlite3_extended_errcode(db);
        }
        if (rc != SQLITE_OK) {
            error = errorOf(db, what);
            sqlite3_close_v2(db);
            return false;
        }
        db_ = db;
        return true;
    }

    bool runOnWorker(const Statement& st, StoreResult& result, StoreError& error) {
        if (!db_) {
            error = misuse("the store is not open");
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
        if (sqlite3_prepare_v2(db_, begin, static_cast<int>(st.sql.size()), &raw, &tail) !=
            SQLITE_OK) {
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
            error = misuse("the statement expects " + std::to_string(expected) +
                           " parameters, got " + std::to_string(st.parameters.size()));
            return false;
        }
        for (int i = 0; i < expected; ++i) {
            if (!bind(raw, i + 1, st.parameters[static_cast<std::size_t>(i)])) {
                error = errorOf(db_, "cannot bind parameter " + std::to_string(i + 1));
                return false;
            }
        }
        const int columns = sqlite3_column_count(raw);
        for (;;) {
            int rc = sqlite3_step(raw);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                error = errorOf(db_, "the statement failed");
                return false;
            }
            StoreRow row;
            for (int i = 0; i < columns; ++i) {
                const char* name = sqlite3_column_name(raw, i);
                row.emplace(name ? name : "", columnValue(raw, i));
            }
            result.rows.push_back(std::move(row));
        }
        result.rowsAffected = sqlite3_stmt_readonly(raw) ? 0 : sqlite3_changes64(db_);
        return true;
    }

    stage::Scheduler& scheduler_;
    std::shared_ptr<StoreOpenHandlers> handlers_;  // also the token that answers check
    sqlite3* db_ = nullptr;
    SerialWorker worker_;  // last: joined first, before the rest goes
};

std::shared_ptr<StoreConnection> SqliteStoreFactory::create() {
    std::erase_if(connections_, [](const auto& c) { return c.expired(); });
    auto connection = std::make_shared<SqliteStoreConnection>(scheduler_);
    connections_.push_back(connection);
    return connection;
}

void SqliteStoreFactory::finishAll() {
    for (auto& weak : connections_)
        if (auto c = weak.lock()) c->finish();
    connections_.clear();
}

}  // namespace zv::services
