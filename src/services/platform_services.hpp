#pragma once
// The real services of the running book, all but the clipboard, whose back end
// the host chooses (a window's clipboard, or a file when headless). Destroy it
// before the scheduler: it finishes the store's statements first.

#include <chrono>
#include <filesystem>

#include "services/application_exit.hpp"
#include "services/background_file_reader.hpp"
#include "services/background_overlay_loading.hpp"
#include "services/clock.hpp"
#include "services/services.hpp"
#include "services/sqlite_store.hpp"

namespace zv::stage {
class Scheduler;
}

namespace zv::services {

class Clipboard;

class PlatformServices {
  public:
    PlatformServices(stage::Scheduler& scheduler, std::filesystem::path dataFolder,
                     std::filesystem::path driveRoot, Clipboard& clipboard, LottieWorkCheck overlayCheck)
        : store_(scheduler),
          files_(scheduler, DrivePaths(driveRoot)),
          overlays_(scheduler, DrivePaths(driveRoot), std::move(overlayCheck)),
          exit_(scheduler),
          clipboard_(clipboard),
          dataFolder_(std::move(dataFolder)),
          driveRoot_(std::move(driveRoot)) {}

    Services services() {
        return {store_, files_, overlays_, clipboard_, clock_, exit_, dataFolder_, driveRoot_};
    }

    // At exit: the store's executed statements run to their end (what still runs
    // after `limit` is interrupted), reads and loads still waiting are dropped; each
    // worker is waited for at most `limit` (the store's, and its interrupt grace).
    // False when a worker is still held after that (a file that does not answer):
    // this object must then not be destroyed, and the process ends instead.
    bool finish(std::chrono::milliseconds limit) {
        bool store = store_.finishAll(limit);
        bool files = files_.finishWithin(limit);
        bool overlays = overlays_.finishWithin(limit);
        return store && files && overlays;
    }

  private:
    SqliteStoreFactory store_;
    BackgroundFileReader files_;
    BackgroundOverlayLoading overlays_;
    LocalClock clock_;
    SchedulerExit exit_;
    Clipboard& clipboard_;
    std::filesystem::path dataFolder_;
    std::filesystem::path driveRoot_;
};

}  // namespace zv::services
