#pragma once
// A file reader over texts that the test puts in place, keyed by the path as the
// book names it. It records every read; a read of a path it holds, within the
// size cap, completes through the scheduler's queue, others never.

#include <map>
#include <string>
#include <vector>

#include "services/file_reader.hpp"

namespace zv::stage {
class Scheduler;
}

namespace zv::services {


class FakeFileReader final : public FileReader {
  public:
    explicit FakeFileReader(stage::Scheduler& scheduler) : scheduler_(scheduler) {}

    void setFile(const std::string& path, std::string text) { files_[path] = std::move(text); }
    void removeFile(const std::string& path) { files_.erase(path); }
    const std::vector<std::string>& reads() const { return reads_; }

    void read(const std::string& path, std::size_t maxBytes,
              std::function<void(const std::string& text)> onText) override;

  private:
    stage::Scheduler& scheduler_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> reads_;
};

}  // namespace zv::services
