#pragma once
// The application's private storage folder: made, with its parents, when missing.
// A folder made here is readable and writable by its owner only.

#include <filesystem>
#include <optional>
#include <string>

namespace zv::services {

struct FolderResult {
    bool ok = false;
    std::string error;  // one line, naming the folder, when not ok
    explicit operator bool() const { return ok; }
};

FolderResult ensurePrivateFolder(const std::filesystem::path& folder);

// The default private folder: Zorvelan/Zorvelan in the user's data folder
// (user_data_folder.hpp), where the book has always kept its store, so that a
// stored spread is found again. Nothing when the user's data folder is unknown.
std::optional<std::filesystem::path> defaultPrivateFolder();

}  // namespace zv::services
