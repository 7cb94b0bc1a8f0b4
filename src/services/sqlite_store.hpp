#pragma once
// The progress store over SQLite 3. Each connection has one worker thread that
// opens the file and runs the statements in order; answers go to the scheduler.
//
// Decisions:
// - The open validates the file: it loads the schema, so that a file that is not a
//   database (NotADatabase) or a damaged one (Corrupt: a malformed schema, a missing
//   page, a file shorter than its header says) fails the open itself rather than
//   its first statement; the file is left as it is. A path that names something
//   other than a regular file (a folder, a pipe, a device) fails the open
//   (CannotOpen) before SQLite reads from it, so that a pipe cannot hold the worker
//   for ever.
// - A file that SQLite can only open for reading fails a read-write open
//   (ReadOnly), also with creating; the file is left as it is. OpenMode::ReadOnly
//   opens it for reading only: its statements read, and every write fails (ReadOnly).
// - A statement must hold exactly one SQL statement, and exactly as many
//   parameters as its placeholders; anything else fails that statement.
// - A locked file is waited for up to the busy wait (a few seconds), on the worker,
//   then fails (Busy).
// - Whatever a statement's work throws on the worker is answered as its failure
//   (Other), in its place among the answers. Work given after the store finished
//   is answered as a failure (NotOpen).
// - The factory keeps each connection's worker and file. Dropping a connection
//   drops its answers but not its work: what it was given still runs, and
//   finishAll() or the factory's end waits for it. The book's thread therefore
//   never waits when a connection goes.
// The factory must be gone before the scheduler.

#include <chrono>
#include <memory>
#include <vector>

#include "services/store_connection.hpp"

namespace zv::stage {
class Scheduler;
}

namespace zv::services {

class SqliteBackEnd;

class SqliteStoreFactory final : public StoreConnectionFactory {
  public:
    // How long finishAll() keeps interrupting what still runs after its limit
    // before it gives up on a file that does not answer at all.
    static constexpr std::chrono::milliseconds kInterruptGrace{1000};

    // How long a statement (and the open) waits for a file that another program
    // holds locked before it fails (Busy).
    static constexpr std::chrono::milliseconds kBusyWait{3000};

    explicit SqliteStoreFactory(stage::Scheduler& scheduler, std::chrono::milliseconds busyWait = kBusyWait);
    ~SqliteStoreFactory() override;  // finishes every connection, however long that takes
    SqliteStoreFactory(const SqliteStoreFactory&) = delete;
    SqliteStoreFactory& operator=(const SqliteStoreFactory&) = delete;

    std::shared_ptr<StoreConnection> create() override;

    // No connection has work queued or running: every answer owed is on the
    // scheduler's queue.
    bool idle() const;

    // At exit: every connection, whoever still holds it, runs what it was given to
    // its end and closes its file; later work fails, also on connections made later. What still runs after `limit`
    // is interrupted (it fails; the statements behind it still run). True when
    // everything ended; false when a worker is still held by a file that does not
    // answer, within kInterruptGrace after the limit: the factory must then not be
    // destroyed (that would wait for it), and the process ends instead.
    bool finishAll(std::chrono::milliseconds limit);

  private:
    stage::Scheduler& scheduler_;
    std::chrono::milliseconds busyWait_;
    std::vector<std::shared_ptr<SqliteBackEnd>> backEnds_;
    bool finished_ = false;
};

}  // namespace zv::services
