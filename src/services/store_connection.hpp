#pragma once
// The asynchronous connection to the progress store, as the book uses it. A real
// back end (SqliteStoreFactory) and a scripted fake (FakeStoreFactory) implement it.
//
// Contract, for every back end:
// - Every answer (open answer, open failure, statement result or failure) is an
//   event on the scheduler's queue: it never runs inside the call that asked for
//   it, and answers arrive one at a time in the order the work was asked for.
// - The open answer runs every open handler in the order registered, each in its
//   own failure boundary; a handler registered while answers are delivered runs
//   from the next answer on. The open failure runs the failure handlers likewise.
// - Statements run one at a time in the order executed. A statement executed
//   while the open is still pending waits for it and fails, to its own failure
//   handler, when the open fails. A statement's failure goes only to its own
//   failure handler (none: dropped), never to the open failure.
// - Nothing goes unanswered while the connection lives: a failure of any sort,
//   also what the work throws and work given after the store finished, is
//   answered as a failure (with a StoreErrorKind), in its place.
// - Handlers are called, and released, on the book's thread only.
// - Opening again while an open is pending or the store is open is a misuse and
//   throws StageError; after an open failure the connection may be opened again.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/store_value.hpp"

namespace zv::services {

enum class OpenMode {
    ReadWrite,        // the file must exist and be writable
    ReadWriteCreate,  // created when missing
    ReadOnly,         // the file must exist; every write fails (ReadOnly)
};

struct Statement {
    std::string sql;                     // exactly one SQL statement
    std::vector<StoreValue> parameters;  // bound in order to its ? placeholders
    std::function<void(const StoreResult&)> onResult;
    std::function<void(const StoreError&)> onFailure;
};

class StoreConnection {
  public:
    virtual ~StoreConnection() = default;

    virtual void addOpenHandler(std::function<void()> handler) = 0;
    virtual void addOpenFailureHandler(std::function<void(const StoreError&)> handler) = 0;
    virtual void openAsync(const std::filesystem::path& file, OpenMode mode) = 0;
    virtual void execute(Statement statement) = 0;

    // Whether the last open answer delivered was a success.
    virtual bool isOpen() const = 0;
};

class StoreConnectionFactory {
  public:
    virtual ~StoreConnectionFactory() = default;
    virtual std::shared_ptr<StoreConnection> create() = 0;
};

}  // namespace zv::services
