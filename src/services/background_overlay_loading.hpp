#pragma once
// The overlay loading of the running book: the path resolved through the drive
// paths, the file read (plain regular files only, capped in size) and parsed on a
// worker thread, the Animation made on the book's thread. The file's text is data
// for the renderer, never run. Must be gone before the scheduler.

#include <chrono>
#include <cstddef>
#include <memory>

#include "services/drive_paths.hpp"
#include "services/lottie_info.hpp"
#include "services/overlay_loading.hpp"
#include "services/serial_worker.hpp"

namespace zv::stage {
class Scheduler;
}

namespace zv::services {


class BackgroundOverlayLoading final : public OverlayLoading {
  public:
    static constexpr std::size_t kDefaultMaxBytes = 4 * 1024 * 1024;

    // `check` bounds each file's declared work (readLottieInfo).
    BackgroundOverlayLoading(stage::Scheduler& scheduler, DrivePaths paths, LottieWorkCheck check,
                             std::size_t maxBytes = kDefaultMaxBytes);
    ~BackgroundOverlayLoading() override;
    // At exit, as BackgroundFileReader::finishWithin.
    bool finishWithin(std::chrono::milliseconds limit);
    void load(const std::shared_ptr<stage::Loader>& loader, const std::string& path) override;

  private:
    stage::Scheduler& scheduler_;
    DrivePaths paths_;
    LottieWorkCheck check_;
    std::size_t maxBytes_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    SerialWorker worker_{"the overlay loading"};  // last: joined first
};

}  // namespace zv::services
