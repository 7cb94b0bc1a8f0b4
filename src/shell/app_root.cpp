#include "shell/app_root.hpp"

#include <algorithm>
#include <system_error>

#include "shell/navigation_bar.hpp"
#include "stage/numbers.hpp"
#include "stage/stage_error.hpp"

namespace zv::shell {
namespace {

constexpr const char* kSelect = "SELECT * FROM PageState";
constexpr const char* kDrop = "DROP TABLE PageState";
constexpr const char* kCreate = "CREATE TABLE PageState (Page int)";
constexpr const char* kInsert = "INSERT INTO PageState (Page) VALUES (?)";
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
    auto stores = env_.stores.lock();
    if (!stores) {
        // The session that held the store has ended: as when no store can be opened.
        conn_ = nullptr;
        state_ = StoreState::Storeless;
        LoageDetectPage(stage::toInt32(Page_));
        return;
    }
    conn_ = stores->create();
    conn_->addOpenHandler([this] { OpenHandler(); });
    conn_->addOpenFailureHandler([this](const services::StoreError& e) { ErrorHandler(e); });
    state_ = StoreState::Opening;
    conn_->openAsync(dbFile_, services::OpenMode::ReadWrite);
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
    conn_->execute({kUpdate, {storedValue(Page_)}, nullptr, nullptr});
}

void AppRoot::MainExitF() {
    if (AndroidOrIos_ == "i") return;
    if (state_ != StoreState::Open) {
        exitNow();
        return;
    }
    conn_->execute({kUpdate, {storedValue(Page_)}, [this](const services::StoreResult&) { exitNow(); },
                    [this](const services::StoreError&) { exitNow(); }});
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

void AppRoot::OpenHandler() {
    state_ = StoreState::Open;
    conn_->execute({kSelect, {}, [this](const services::StoreResult& r) { resultHandler(r); },
                    [this](const services::StoreError& e) { selectFailed(&e); }});
}

void AppRoot::resultHandler(const services::StoreResult& result) {
    if (result.rows.empty()) {
        selectFailed(nullptr);
        return;
    }
    const services::StoreRow& row = result.rows.front();
    auto it = row.find("Page");
    Page_ = it == row.end() ? 0 : storedPage(it->second);
    LoageDetectPage(stage::toInt32(Page_));
}

// A store without its table or its row would start blank for ever and never keep a
// spread again: it is rebuilt once, as a store that could not be opened is. Any
// other failure (a busy or failing disk) shows the spread but keeps the store as it is.
void AppRoot::selectFailed(const services::StoreError* error) {
    if (rebuilt_) return;
    rebuilt_ = true;
    LoageDetectPage(stage::toInt32(Page_));
    bool missingTable = error == nullptr || error->kind == services::StoreErrorKind::MissingTable;
    if (missingTable) rebuildTable();
}

void AppRoot::ErrorHandler(const services::StoreError& error) {
    if (state_ == StoreState::Rebuilding) {
        state_ = StoreState::Storeless;
        return;
    }
    state_ = StoreState::Rebuilding;
    rebuilt_ = true;
    LoageDetectPage(stage::toInt32(Page_));
    if (error.kind == services::StoreErrorKind::NotADatabase) {
        // Set the unreadable file aside so that the new store can take its place.
        std::error_code ec;
        std::filesystem::path aside = dbFile_;
        aside += ".damaged";
        std::filesystem::rename(dbFile_, aside, ec);
    }
    conn_->addOpenHandler([this] { CreateHandler(); });
    conn_->openAsync(dbFile_, services::OpenMode::ReadWriteCreate);
}

void AppRoot::CreateHandler() { rebuildTable(); }

void AppRoot::rebuildTable() {
    // A failed drop (no such table) counts as done.
    auto next = [this] { conn_->execute({kCreate, {}, [this](const services::StoreResult&) { createResult(); }, nullptr}); };
    conn_->execute({kDrop, {}, [next](const services::StoreResult&) { next(); }, [next](const services::StoreError&) { next(); }});
}

void AppRoot::createResult() { conn_->execute({kInsert, {storedValue(1)}, nullptr, nullptr}); }

}  // namespace zv::shell
