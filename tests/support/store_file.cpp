/*
 * Opens a fresh SQLite connection for each call and closes it at the end, except in HeldLock,
 * which keeps its connection open because the lock lives as long as the transaction on it.
 * Failures are reported with ADD_FAILURE, which does not stop the caller, so each function then
 * returns early or gives an empty result.
 */
#include "support/store_file.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace zv::testing {
namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

Database openFile(const std::filesystem::path& file, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    // Owned before rc is looked at: SQLite usually gives a handle even when the open fails, and
    // that one must be closed too. It is null when there was no memory for it, hence the two
    // sources of the message.
    Database db(raw);
    if (rc != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return nullptr;
    }
    return db;
}

}  // namespace

void runSql(const std::filesystem::path& file, const std::string& sql) {
    Database db = openFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db) return;
    char* message = nullptr;
    if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        ADD_FAILURE() << "the SQL failed on " << file << ": " << (message ? message : "?") << "\n" << sql;
    // The message is SQLite's own allocation; it is null after success, which sqlite3_free
    // accepts.
    sqlite3_free(message);
}

std::optional<std::vector<std::string>> queryRows(const std::filesystem::path& file,
                                                  const std::string& query) {
    // Answered before opening, since a read-only open of a missing file would fail the test in
    // openFile.
    if (!std::filesystem::exists(file)) return std::nullopt;
    Database db = openFile(file, SQLITE_OPEN_READONLY);
    if (!db) return std::nullopt;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), query.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        std::string message = sqlite3_errmsg(db.get());
        // SQLite gives a missing table the same general error code as a syntax error, so the text
        // has to tell them apart.
        if (!message.starts_with("no such table"))
            ADD_FAILURE() << "the query failed on " << file << ": " << message << "\n" << query;
        return std::nullopt;
    }
    // Declared after db and so finalized before it closes: sqlite3_close refuses a connection that
    // still has statements.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    std::vector<std::string> rows;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(raw); ++i) {
            if (i > 0) row += "|";
            // Text before bytes: the conversion to text settles the length that
            // sqlite3_column_bytes then gives, and the length keeps zero bytes inside a value.
            // Columns 3, NULL and a make the row "3|NULL|a".
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
            row += text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(raw, i))) : "NULL";
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        ADD_FAILURE() << "the query failed on " << file << ": " << sqlite3_errmsg(db.get()) << "\n" << query;
        return std::nullopt;
    }
    return rows;
}

std::string storedPage(const std::filesystem::path& file) {
    auto rows = queryRows(file, "SELECT Page FROM PageState");
    if (!rows) return "no table";
    return rows->empty() ? "no row" : rows->front();
}

HeldLock::HeldLock(const std::filesystem::path& file, Kind kind) {
    // A failed open leaves db_ null; nothing is then locked, and release() has nothing to close.
    db_ = openFile(file, SQLITE_OPEN_READWRITE).release();
    // A deferred transaction takes its shared lock at its first read, and keeps it.
    const char* begin = kind == Writing ? "BEGIN EXCLUSIVE" : "BEGIN; SELECT count(*) FROM sqlite_master";
    if (db_ && sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot lock " << file << ": " << sqlite3_errmsg(db_);
}

void HeldLock::release() {
    if (db_) sqlite3_close(db_);  // the transaction ends with it, writing nothing
    // Cleared so that the destructor does not close the connection again after an explicit
    // release().
    db_ = nullptr;
}

}  // namespace zv::testing

