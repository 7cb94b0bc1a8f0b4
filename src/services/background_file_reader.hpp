#pragma once
// The file reader of the running book: paths resolved through the drive paths,
// files read one after another on one worker thread, so that completions keep the
// order of the reads. Must be gone before the scheduler; reads still waiting when
// it goes are run, and their completions dropped.

#include <chrono>
#include <memory>

#include "services/drive_paths.hpp"
#include "services/file_reader.hpp"
#include "services/serial_worker.hpp"

namespace zv::stage {
class Scheduler;
}

namespace zv::services {


class BackgroundFileReader final : public FileReader {
  public:
    BackgroundFileReader(stage::Scheduler& scheduler, DrivePaths paths);
    ~BackgroundFileReader() override;
    // At exit: completions are dropped and reads still waiting are skipped; false
    // when the read in flight has not ended within `limit` (SerialWorker::finishWithin).
    bool finishWithin(std::chrono::milliseconds limit);
    void read(const std::string& path, std::size_t maxBytes,
              std::function<void(const std::string& text)> onText) override;

  private:
    stage::Scheduler& scheduler_;
    DrivePaths paths_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // completions check it
    SerialWorker worker_{"the file reading"};                // last: joined first
};

}  // namespace zv::services
