#pragma once
// The progress store: the one connection that keeps the spread on show between
// runs, its SQL, and what the book does when the file is missing, damaged, locked
// or read-only. It lives apart from the root scene so that the recovery can be
// read and changed without the pages, and the root only asks for a spread and
// hands one back.
//
// The store never loses a valid spread: only a missing store is made, and only a
// damaged one (set aside first, under a name no earlier copy has) or one without
// its table, Page column or row is rebuilt. One that is locked, unreachable or
// cannot be read is left alone and the run goes on without it; one that can only
// be read is read, and its writes fail. Each such failure is reported once.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/store_connection.hpp"

namespace zv::shell {

enum class StoreState { Opening, Open, Rebuilding, Storeless };

class ProgressStore {
public:
    static constexpr const char* kFile = "ZorvelanDB.db";

    // What the store has for the root: the first row's spread, or nothing, when the
    // spread on show now is to be shown at once (the store is being made anew, or
    // the run goes on without it).
    using ShowSpread = std::function<void(std::optional<double> stored)>;
    // One line for the person running the book; may be empty.
    using Report = std::function<void(const std::string& line)>;

    // `stores` is the session's, which may go first: gone, the book runs storeless.
    ProgressStore(std::weak_ptr<services::StoreConnectionFactory> stores, Report report);
    ProgressStore(const ProgressStore&) = delete;  // its connection's handlers hold it
    ProgressStore& operator=(const ProgressStore&) = delete;

    // Opens `file` for reading and writing, never creating it; every answer after
    // that, the recovery included, reaches the root through `show`.
    void open(const std::filesystem::path& file, ShowSpread show);
    // Writes `page` over the stored spread; `answered` (may be empty) runs once the
    // write has answered, after a failure has been reported. False, and nothing
    // written, unless the store is open.
    bool write(double page, std::function<void()> answered);

    StoreState state() const { return state_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::shared_ptr<services::StoreConnection> connect();
    void OpenHandler();
    void ErrorHandler(const services::StoreError& error);
    void resultHandler(const services::StoreResult& result);
    void selectFailed(const services::StoreError* error);
    void rebuild();
    void replaceDamaged(const services::StoreError& error, bool connectionHoldsIt);
    void runStoreless(const std::string& what, bool showSpread);
    void CreateHandler();
    void rebuildTable();
    void writeFailed(const services::StoreError& error);
    void reportOnce(const std::string& what);
    void showCurrent();

    std::weak_ptr<services::StoreConnectionFactory> stores_;
    Report report_;
    ShowSpread show_;
    std::shared_ptr<services::StoreConnection> conn_;
    std::filesystem::path file_;
    StoreState state_ = StoreState::Opening;
    bool rebuilt_ = false;   // the store was (or is being) made anew in this run
    bool readOnly_ = false;  // opened for reading only
    bool reopened_ = false;  // opened again after another book made the file
    bool dropFirst_ = false; // the table found has no Page column
    bool reported_ = false;  // that the place will not be kept
};

}  // namespace zv::shell
