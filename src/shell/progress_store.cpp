#include "shell/progress_store.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <variant>

#include "services/set_aside.hpp"
#include "stage/numbers.hpp"

namespace zv::shell {
namespace {

using services::StoreErrorKind;

// The first row is the one the next start shows; the others are never read.
constexpr const char* kSelect = "SELECT * FROM PageState LIMIT 1";
// The table is made in one transaction that another book starting on the same
// folder at the same moment cannot break into, and that finds its work done when
// that book was first: the table made only when missing, the row only into an
// empty table. Only a table without a Page column is dropped first.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kDrop = "DROP TABLE IF EXISTS PageState";
constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS PageState (Page int)";
constexpr const char* kInsert = "INSERT INTO PageState (Page) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM PageState)";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";
constexpr const char* kUpdate = "UPDATE PageState SET Page = ?";

// Whatever the column holds, read as a field's text would be.
std::int32_t storedPage(const services::StoreValue& v) {
    if (auto* i = std::get_if<std::int64_t>(&v)) return stage::toInt32(static_cast<double>(*i));
    if (auto* d = std::get_if<double>(&v)) return stage::toInt32(*d);
    if (auto* s = std::get_if<std::string>(&v)) return stage::readInt(*s);
    return 0;
}

// The spread number goes into the store as the whole number it is, whatever the
// column's declared type.
services::StoreValue storedValue(double page) { return static_cast<std::int64_t>(page); }

// SQLite's names ignore ASCII case: a column written `page` is the Page column.
std::optional<std::size_t> pageColumn(const services::StoreResult& result) {
    auto same = [](std::string_view a, std::string_view b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            return lower(x) == lower(y);
        });
    };
    for (std::size_t i = 0; i < result.columns.size(); ++i)
        if (same(result.columns[i], "Page")) return i;
    return std::nullopt;
}

bool isDamage(StoreErrorKind kind) { return kind == StoreErrorKind::NotADatabase || kind == StoreErrorKind::Corrupt; }

std::string reasonOf(const services::StoreError& e) {
    switch (e.kind) {
        case StoreErrorKind::Busy:
            return "another program holds it locked";
        case StoreErrorKind::ReadOnly:
            return "it can only be read";
        case StoreErrorKind::NotADatabase:
            return "it is not a database";
        default: {  // a damaged one included: SQLite's text says how
            // The store's own text names the file first; the line names it already.
            auto named = e.message.find("\": ");
            return named == std::string::npos ? e.message : e.message.substr(named + 3);
        }
    }
}

std::string quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

}  // namespace

ProgressStore::ProgressStore(std::weak_ptr<services::StoreConnectionFactory> stores, Report report)
    : stores_(std::move(stores)), report_(std::move(report)) {}

void ProgressStore::open(const std::filesystem::path& file, ShowSpread show) {
    file_ = file;
    show_ = std::move(show);
    readOnly_ = false;
    conn_ = connect();
    if (!conn_) {
        // The session that held the store has ended: as when no store can be opened.
        state_ = StoreState::Storeless;
        showCurrent();
        return;
    }
    state_ = StoreState::Opening;
    conn_->openAsync(file_, services::OpenMode::ReadWrite);
}

std::shared_ptr<services::StoreConnection> ProgressStore::connect() {
    auto stores = stores_.lock();
    if (!stores) return nullptr;
    auto conn = stores->create();
    conn->addOpenHandler([this] { OpenHandler(); });
    conn->addOpenFailureHandler([this](const services::StoreError& e) { ErrorHandler(e); });
    return conn;
}

bool ProgressStore::write(double page, std::function<void()> answered) {
    if (state_ != StoreState::Open) return false;
    std::function<void(const services::StoreResult&)> onResult;
    if (answered) onResult = [answered](const services::StoreResult&) { answered(); };
    conn_->execute({kUpdate, {storedValue(page)}, std::move(onResult),
                    [this, answered](const services::StoreError& e) {
                        writeFailed(e);
                        if (answered) answered();
                    }});
    return true;
}

void ProgressStore::showCurrent() {
    if (show_) show_(std::nullopt);
}

void ProgressStore::reportOnce(const std::string& what) {
    if (reported_) return;
    reported_ = true;
    if (report_) report_(what + "; the place in the book will not be kept");
}

void ProgressStore::writeFailed(const services::StoreError& error) {
    reportOnce("cannot write the progress store " + quoted(file_) + ": " + reasonOf(error));
}

// No store for the rest of the run: nothing is read or written, so whatever the
// file holds stays as it is.
void ProgressStore::runStoreless(const std::string& what, bool showSpread) {
    state_ = StoreState::Storeless;
    reportOnce(what);
    if (showSpread) showCurrent();
}

void ProgressStore::OpenHandler() {
    state_ = StoreState::Open;
    conn_->execute({kSelect, {}, [this](const services::StoreResult& r) { resultHandler(r); },
                    [this](const services::StoreError& e) { selectFailed(&e); }});
}

void ProgressStore::resultHandler(const services::StoreResult& result) {
    auto column = pageColumn(result);
    dropFirst_ = !column;
    if (!column || result.rows.empty()) {
        selectFailed(nullptr);
        return;
    }
    const services::StoreRow& row = result.rows.front();
    auto it = row.find(result.columns[*column]);
    double stored = it == row.end() ? 0 : storedPage(it->second);
    if (show_) show_(stored);
}

// A store without its table, its Page column or its row would start blank for
// ever and never keep a spread again: it is rebuilt once, as a missing store is. A
// damaged one is set aside first. A store that cannot be read now (locked, a
// failing disk) may still hold a valid spread: it is left alone for this run.
void ProgressStore::selectFailed(const services::StoreError* error) {
    if (error && error->kind != StoreErrorKind::MissingTable) {
        if (isDamage(error->kind) && !rebuilt_) {
            replaceDamaged(*error, true);
            return;
        }
        runStoreless("cannot read the progress store " + quoted(file_) + ": " + reasonOf(*error), true);
        return;
    }
    if (rebuilt_) return;  // the new store's own select: its table is on the way
    rebuilt_ = true;
    showCurrent();
    rebuildTable();
}

void ProgressStore::ErrorHandler(const services::StoreError& error) {
    if (state_ == StoreState::Rebuilding) {
        runStoreless("cannot make the progress store " + quoted(file_) + ": " + reasonOf(error), false);
        return;
    }
    if (error.kind == StoreErrorKind::ReadOnly && !readOnly_) {
        // A file that can only be read still knows the place: show it; only the
        // exit's write fails.
        readOnly_ = true;
        conn_->openAsync(file_, services::OpenMode::ReadOnly);
        return;
    }
    if (isDamage(error.kind)) {
        replaceDamaged(error, false);
        return;
    }
    std::error_code ec;
    if (error.kind == StoreErrorKind::CannotOpen &&
        std::filesystem::symlink_status(file_, ec).type() == std::filesystem::file_type::not_found) {
        rebuild();  // the first start
        return;
    }
    if (error.kind == StoreErrorKind::CannotOpen && !reopened_ && !ec) {
        // Missing when the open looked, there now: another book started on the
        // same folder has just made it. Opened as it is.
        reopened_ = true;
        conn_->openAsync(file_, services::OpenMode::ReadWrite);
        return;
    }
    // Locked, unreachable or failing: what it holds may be valid, and is not touched.
    runStoreless("cannot open the progress store " + quoted(file_) + ": " + reasonOf(error), true);
}

// The rebuild: the current spread at once, then the file made anew.
void ProgressStore::rebuild() {
    state_ = StoreState::Rebuilding;
    rebuilt_ = true;
    showCurrent();
    conn_->addOpenHandler([this] { CreateHandler(); });
    conn_->openAsync(file_, services::OpenMode::ReadWriteCreate);
}

// `connectionHoldsIt`: the connection has the damaged file open, so the new store
// gets a connection of its own.
void ProgressStore::replaceDamaged(const services::StoreError& error, bool connectionHoldsIt) {
    std::string why;
    auto aside = services::setAside(file_, why);
    if (!aside) {
        runStoreless("the progress store " + quoted(file_) + " is damaged (" + reasonOf(error) +
                         ") and cannot be set aside: " + why,
                     true);
        return;
    }
    if (report_)
        report_("the progress store " + quoted(file_) + " is damaged (" + reasonOf(error) + "); it is kept as " +
                quoted(*aside) + " and a new one is made");
    readOnly_ = false;
    if (connectionHoldsIt) conn_ = connect();
    if (!conn_) {
        runStoreless("cannot make the progress store " + quoted(file_) + ": the book is closing", true);
        return;
    }
    rebuild();
}

void ProgressStore::CreateHandler() { rebuildTable(); }

void ProgressStore::rebuildTable() {
    auto failed = [this](const services::StoreError& e) { writeFailed(e); };
    // Inside the transaction: a failure undoes what went before, and nothing after it runs.
    auto undo = [this](const services::StoreError& e) {
        conn_->execute({kRollback, {}, nullptr, nullptr});
        writeFailed(e);
    };
    auto insert = [this, undo] {
        conn_->execute({kInsert, {storedValue(1)},
                        [this, undo](const services::StoreResult&) { conn_->execute({kCommit, {}, nullptr, undo}); },
                        undo});
    };
    auto create = [this, undo, insert] {
        conn_->execute({kCreate, {}, [insert](const services::StoreResult&) { insert(); }, undo});
    };
    conn_->execute({kBegin, {},
                    [this, undo, create](const services::StoreResult&) {
                        if (!dropFirst_) return create();
                        conn_->execute({kDrop, {}, [create](const services::StoreResult&) { create(); }, undo});
                    },
                    failed});
}

}  // namespace zv::shell
