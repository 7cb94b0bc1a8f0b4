#pragma once
// The clipboard of the headless host: a file that holds exactly the last text put
// on it (UTF-8 bytes, no line end added), empty after a clear. Each write goes to
// a temporary file in the same folder that is then renamed over the file, so a
// reader sees the old text or the new one, never a part; `replace` does the clear
// and the text as that one rename, so a reader never finds the file empty between
// two lines. A symlink given as the file is written through to its target and
// stays a symlink. A write that fails throws StageError and leaves the file as it
// was.

#include <filesystem>
#include <functional>
#include <string>

#include "services/clipboard.hpp"

namespace zv::services {

class FileClipboard final : public Clipboard {
  public:
    using Report = std::function<void(const std::string& line)>;

    // A file that cannot be written where it stands (a folder, or in a folder that
    // is missing) is told to `report` at once; any later failure to write, the
    // first time only. The book goes on without a status line either way.
    explicit FileClipboard(std::filesystem::path file, Report report = {});
    const std::filesystem::path& file() const { return file_; }

    void clear() override { replaceWith({}); }
    void setText(const std::string& utf8) override { replaceWith(utf8); }
    void replace(const std::string& utf8) override { replaceWith(utf8); }

  private:
    void replaceWith(const std::string& bytes);
    void tell(const std::string& why);
    std::filesystem::path file_;
    Report report_;
    bool told_ = false;
};

}  // namespace zv::services
