#pragma once
// The root scene: it starts the book, shows the spread that the progress store
// keeps (shell/progress_store.hpp), turns between the spreads and exits.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "stage/clip.hpp"
#include "stage/display_info.hpp"
#include "stage/scheduler.hpp"
#include "services/store_connection.hpp"
#include "shell/progress_store.hpp"
#include "stage/text_field.hpp"

namespace zv::shell {

// What the root takes from its host. The scheduler and the display are the stage's,
// which outlives every root on it; the services are the session's, which may go
// first, so the root holds them weakly.
struct ShellEnvironment {
    stage::Scheduler* scheduler = nullptr;
    stage::DisplayInfo* display = nullptr;
    std::weak_ptr<services::StoreConnectionFactory> stores;  // gone: the book runs storeless
    std::filesystem::path dataFolder;  // the private storage folder
    std::string platformFlag = "a";    // the edition's: "a" or "i"
    std::function<void()> exit;        // ends the run once pending answers are in
    // Asked when the exit waits for the store's answer: unless exit() follows within
    // `limit`, the run ends all the same, with `why` on stderr. May be empty.
    std::function<void(std::chrono::milliseconds limit, const std::string& why)> exitWithin;
    // One line for the person running the book (stderr), when the store cannot keep
    // the place or a damaged store was set aside. May be empty.
    std::function<void(const std::string& line)> report;
};

class AppRoot : public stage::Clip {
public:
    static constexpr const char* kStoreFile = ProgressStore::kFile;
    // How long the exit waits for the answer of its write: longer than the store
    // waits for a locked file (SqliteStoreFactory::kBusyWait, 3 s), so that such a
    // write still answers in time, and short enough that a leave by a signal ends
    // within its bound of 5 s with this wait's line said.
    static constexpr std::chrono::milliseconds kExitWait{3500};
    // The pages in the order the root resets them.
    static constexpr std::array<const char*, 13> kPages = {
        "page0_1_D",   "page0_1_1_M", "page0_1_2_M", "page0_1_3_M", "page0_1_4_M", "page0_1_5_M", "page2_3_D",
        "page2_3_1_M", "page2_3_2_M", "page2_3_3_M", "page2_3_4_M", "page2_3_5_M", "page4_5_D"};

    AppRoot(std::shared_ptr<const stage::Timeline> timeline, ShellEnvironment environment);

    // The root of the tree that holds `object`; a StageError when it is on none.
    static AppRoot& of(const stage::DisplayObject& object);

    // A shared root field.
    std::shared_ptr<stage::TextField> field(std::string_view name) const;
    stage::ClipPtr page(std::string_view name) const;

    stage::Scheduler& scheduler() const { return *env_.scheduler; }
    stage::DisplayInfo& display() const { return *env_.display; }
    const std::string& AndroidOrIos() const { return AndroidOrIos_; }
    double currentPage() const { return Page_; }
    StoreState storeState() const { return store_.state(); }
    const std::filesystem::path& dbFile() const { return store_.file(); }

    void startUp();
    void StopAll();
    void LoageDetectPage(std::int32_t page);
    void MainNextPageF();
    void MainPreviousPageF();
    void MainExitF();
    void MainUpdateItemF();

    // Leaving by the window's close or a signal: as the exit button, and on platform
    // "i" too, where every turn already wrote the spread. Before the store has
    // answered, no spread is shown yet and none is written over the stored one.
    void leaveBook();
    // The screen that fitting reads changed: the bar fits itself again.
    void screenChanged();

private:
    void exitNow();
    void turn(int step);

    ShellEnvironment env_;  // before store_, which is made from it
    ProgressStore store_;
    double Page_ = 1;
    std::string AndroidOrIos_ = "a";
    bool spreadShown_ = false;
};

}  // namespace zv::shell
