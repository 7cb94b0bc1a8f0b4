#pragma once
// The application's private storage folder: made, with its parents, when missing.
// A folder made here is readable and writable by its owner only.

#include <filesystem>
#include <string>

namespace zv::services {

struct FolderResult {
    bool ok = false;
    std::string error;  // one line, naming the folder, when not ok
    explicit operator bool() const { return ok; }
};

FolderResult ensurePrivateFolder(const std::filesystem::path& folder);

}  // namespace zv::services
