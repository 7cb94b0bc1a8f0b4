#pragma once
// The progress store over SQLite 3. Each connection owns one worker thread that
// opens the file and runs the statements in order; answers go to the scheduler.
//
// Decisions:
// - The open validates the file: it reads the schema version, so that a file that
//   is not a database (SQLITE_NOTADB) fails the open itself rather than its first
//   statement; the file is left as it is.
// - A file that SQLite can only open for reading fails the open (SQLITE_READONLY),
//   in both modes: a store that cannot be written is not a usable store.
// - A statement must hold exactly one SQL statement, and exactly as many
//   parameters as its placeholders; anything else fails that statement.
// - A locked file is waited for up to a few seconds, on the worker, then fails.
// - Destroying a connection (or finishAll) runs every statement already executed to
//   its end, then closes the file; their answers are no longer delivered.
// The factory, and every connection, must be gone before the scheduler.

#include <memory>
#include <vector>

#include "services/store_connection.hpp"

namespace zv::stage {
class Scheduler;
}

namespace zv::services {

class SqliteStoreConnection;

class SqliteStoreFactory final : public StoreConnectionFactory {
  public:
    explicit SqliteStoreFactory(stage::Scheduler& scheduler) : scheduler_(scheduler) {}
    ~SqliteStoreFactory() override { finishAll(); }
    SqliteStoreFactory(const SqliteStoreFactory&) = delete;
    SqliteStoreFactory& operator=(const SqliteStoreFactory&) = delete;

    std::shared_ptr<StoreConnection> create() override;

    // At exit: lets every live connection finish what it was given, and closes it,
    // whoever still holds it. Later statements are dropped.
    void finishAll();

  private:
    stage::Scheduler& scheduler_;
    std::vector<std::weak_ptr<SqliteStoreConnection>> connections_;
};

}  // namespace zv::services
