#pragma once
// The user's data folder, where the book keeps what is its own: the one lookup that
// both the private storage folder and the drive root start from.

#include <filesystem>
#include <optional>

namespace zv::services {

// $XDG_DATA_HOME when it is absolute (an empty or relative one is ignored), else
// ~/.local/share, with the home from $HOME (when absolute) or else the password
// entry. Nothing when no home is known; never a shared temporary folder.
std::optional<std::filesystem::path> userDataFolder();

}  // namespace zv::services
