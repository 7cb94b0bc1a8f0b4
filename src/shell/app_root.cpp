#include "shell/app_root.hpp"

#include <algorithm>
#include <optional>
#include <system_error>

#include "services/set_aside.hpp"
#include "shell/navigation_bar.hpp"
#include "stage/numbers.hpp"
#include "stage/stage_error.hpp"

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

AppRoot::AppRoot(std::shared_ptr<const stage::Timeline> timeline, ShellEnvironment environment)
    : Clip(std::move(timeline)), env_(std::move(environment)) {
    setFrameScript(1, [this] { startUp(); });
}

AppRoot& AppRoot::of(const stage::DisplayObject& object) {
    for (const stage::DisplayObject* o = &object; o != nullptr; o = o->parent()) {
        if (auto* root = dynamic_cast<const AppRoot*>(o)) return const_cast<AppRoot&>(*root);
    }
    throw stage::StageError("'" + object.name() + "' is not on the book's root");
}

std::shared_ptr<stage::TextField> AppRoot::field(std::string_view name) const {
    return placedAs<stage::TextField>(name);
}

stage::ClipPtr AppRoot::page(std::string_view name) const { return placedAs<stage::Clip>(name); }

void AppRoot::startUp() {
    dbFile_ = env_.dataFolder / kStoreFile;
    Page_ = 1;
    AndroidOrIos_ = env_.platformFlag;
    stop();
    StopAll();
    readOnly_ = false;
    conn_ = connect();
    if (!conn_) {
        // The session that held the store has ended: as when no store can be opened.
        state_ = StoreState::Storeless;
        LoageDetectPage(stage::toInt32(Page_));
        return;
    }
    state_ = StoreState::Opening;
    conn_->openAsync(dbFile_, services::OpenMode::ReadWrite);
}

std::shared_ptr<services::StoreConnection> AppRoot::connect() {
    auto stores = env_.stores.lock();
    if (!stores) return nullptr;
    auto conn = stores->create();
    conn->addOpenHandler([this] { OpenHandler(); });
    conn->addOpenFailureHandler([this](const services::StoreError& e) { ErrorHandler(e); });
    return conn;
}

void AppRoot::StopAll() {
    for (const char* name : kPages) {
        auto p = page(name);
        p->removeAllChildren();
        p->gotoAndStop(1);
    }
}

void AppRoot::LoageDetectPage(std::int32_t pageNumber) {
    StopAll();
    std::int32_t shown = std::clamp(pageNumber, 1, 3);
    field("m_Page")->setText(stage::numberToText(shown));
    static constexpr const char* spreads[] = {"page0_1_D", "page2_3_D", "page4_5_D"};
    page(spreads[shown - 1])->gotoAndPlay(1);
    spreadShown_ = true;
}

void AppRoot::turn(int step) {
    StopAll();
    if ((step > 0 && Page_ < 2) || (step < 0 && Page_ > 1)) {
        Page_ += step;
        field("m_TabNum")->setText("1");
    }
    LoageDetectPage(stage::toInt32(Page_));
    if (AndroidOrIos_ == "i") MainUpdateItemF();
}

void AppRoot::MainNextPageF() { turn(+1); }
void AppRoot::MainPreviousPageF() { turn(-1); }

void AppRoot::MainUpdateItemF() {
    if (state_ != StoreState::Open) return;
    conn_->execute({kUpdate, {storedValue(Page_)}, nullptr, [this](const services::StoreError& e) { writeFailed(e); }});
}

void AppRoot::MainExitF() {
    if (AndroidOrIos_ == "i") return;
    if (state_ != StoreState::Open) {
        exitNow();
        return;
    }
    conn_->execute({kUpdate, {storedValue(Page_)}, [this](const services::StoreResult&) { exitNow(); },
                    [this](const services::StoreError& e) {
                        writeFailed(e);
                        exitNow();
                    }});
    if (env_.exitWithin)
        env_.exitWithin(kExitWait, "the store did not answer the exit's write in time; exiting without it");
}

void AppRoot::leaveBook() {
    if (spreadShown_ && AndroidOrIos_ != "i") MainExitF();
    else exitNow();
}

void AppRoot::screenChanged() {
    if (wasPlaced("NavigationBar")) placedAs<NavigationBar>("NavigationBar")->AdjustScreen();
}

void AppRoot::exitNow() {
    if (env_.exit) env_.exit();
}

void AppRoot::reportOnce(const std::string& what) {
    if (reported_) return;
    reported_ = true;
    if (env_.report) env_.report(what + "; the place in the book will not be kept");
}

void AppRoot::writeFailed(const services::StoreError& error) {
    reportOnce("cannot write the progress store " + quoted(dbFile_) + ": " + reasonOf(error));
}

// No store for the rest of the run: nothing is read or written, so whatever the
// file holds stays as it is.
void AppRoot::runStoreless(const std::string& what, bool showSpread) {
    state_ = StoreState::Storeless;
    reportOnce(what);
    if (showSpread) LoageDetectPage(stage::toInt32(Page_));
}

void AppRoot::OpenHandler() {
    state_ = StoreState::Open;
    conn_->execute({kSelect, {}, [this](const services::StoreResult& r) { resultHandler(r); },
                    [this](const services::StoreError& e) { selectFailed(&e); }});
}

void AppRoot::resultHandler(const services::StoreResult& result) {
    auto column = pageColumn(result);
    dropFirst_ = !column;
    if (!column || result.rows.empty()) {
        selectFailed(nullptr);
        return;
    }
    const services::StoreRow& row = result.rows.front();
    auto it = row.find(result.columns[*column]);
    Page_ = it == row.end() ? 0 : storedPage(it->second);
    LoageDetectPage(stage::toInt32(Page_));
}

// A store without its table, its Page column or its row would start blank for
// ever and never keep a spread again: it is rebuilt once, as a missing store is. A
// damaged one is set aside first. A store that cannot be read now (locked, a
// failing disk) may still hold a valid spread: it is left alone for this run.
void AppRoot::selectFailed(const services::StoreError* error) {
    if (error && error->kind != StoreErrorKind::MissingTable) {
        if (isDamage(error->kind) && !rebuilt_) {
            replaceDamaged(*error, true);
            return;
        }
        runStoreless("cannot read the progress store " + quoted(dbFile_) + ": " + reasonOf(*error), true);
        return;
    }
    if (rebuilt_) return;  // the new store's own select: its table is on the way
    rebuilt_ = true;
    LoageDetectPage(stage::toInt32(Page_));
    rebuildTable();
}

void AppRoot::ErrorHandler(const services::StoreError& error) {
    if (state_ == StoreState::Rebuilding) {
        runStoreless("cannot make the progress store " + quoted(dbFile_) + ": " + reasonOf(error), false);
        return;
    }
    if (error.kind == StoreErrorKind::ReadOnly && !readOnly_) {
        // A file that can only be read still knows the place: show it; only the
        // exit's write fails.
        readOnly_ = true;
        conn_->openAsync(dbFile_, services::OpenMode::ReadOnly);
        return;
    }
    if (isDamage(error.kind)) {
        replaceDamaged(error, false);
        return;
    }
    std::error_code ec;
    if (error.kind == StoreErrorKind::CannotOpen &&
        std::filesystem::symlink_status(dbFile_, ec).type() == std::filesystem::file_type::not_found) {
        rebuild();  // the first start
        return;
    }
    if (error.kind == StoreErrorKind::CannotOpen && !reopened_ && !ec) {
        // Missing when the open looked, there now: another book started on the
        // same folder has just made it. Opened as it is.
        reopened_ = true;
        conn_->openAsync(dbFile_, services::OpenMode::ReadWrite);
        return;
    }
    // Locked, unreachable or failing: what it holds may be valid, and is not touched.
    runStoreless("cannot open the progress store " + quoted(dbFile_) + ": " + reasonOf(error), true);
}

// The rebuild: the current spread at once, then the file made anew.
void AppRoot::rebuild() {
    state_ = StoreState::Rebuilding;
    rebuilt_ = true;
    LoageDetectPage(stage::toInt32(Page_));
    conn_->addOpenHandler([this] { CreateHandler(); });
    conn_->openAsync(dbFile_, services::OpenMode::ReadWriteCreate);
}

// `connectionHoldsIt`: the connection has the damaged file open, so the new store
// gets a connection of its own.
void AppRoot::replaceDamaged(const services::StoreError& error, bool connectionHoldsIt) {
    std::string why;
    auto aside = services::setAside(dbFile_, why);
    if (!aside) {
        runStoreless("the progress store " + quoted(dbFile_) + " is damaged (" + reasonOf(error) +
                         ") and cannot be set aside: " + why,
                     true);
        return;
    }
    if (env_.report)
        env_.report("the progress store " + quoted(dbFile_) + " is damaged (" + reasonOf(error) + "); it is kept as " +
                    quoted(*aside) + " and a new one is made");
    readOnly_ = false;
    if (connectionHoldsIt) conn_ = connect();
    if (!conn_) {
        runStoreless("cannot make the progress store " + quoted(dbFile_) + ": the book is closing", true);
        return;
    }
    rebuild();
}

void AppRoot::CreateHandler() { rebuildTable(); }

void AppRoot::rebuildTable() {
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
