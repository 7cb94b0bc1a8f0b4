#pragma once
// The clipboard of the headless host: a file that holds exactly the last text put
// on it (UTF-8 bytes, no line end added), empty after a clear. Each write goes to
// a temporary file in the same folder that is then renamed over the file, so a
// reader sees the old text or the new one, never a part. A write that fails throws
// StageError and leaves the file as it was.

#include <filesystem>
#include <string>

#include "services/clipboard.hpp"

namespace zv::services {

class FileClipboard final : public Clipboard {
  public:
    explicit FileClipboard(std::filesystem::path file) : file_(std::move(file)) {}
    const std::filesystem::path& file() const { return file_; }

    void clear() override { replaceWith({}); }
    void setText(const std::string& utf8) override { replaceWith(utf8); }

  private:
    void replaceWith(const std::string& bytes);
    std::filesystem::path file_;
};

}  // namespace zv::services
