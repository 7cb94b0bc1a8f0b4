#pragma once
// Setting a file aside under a numbered name beside it, never over another: how a
// damaged store is kept for its owner while a new one takes its place.

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace zv::services {

// How many copies are kept side by side before the next file is left in place.
inline constexpr int kMaxSetAsideCopies = 1000;

// Moves `from` to `to` unless `to` exists (renameat2 with RENAME_NOREPLACE; where the
// file system cannot refuse, it looks first); false with `ec` set otherwise.
bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

// Moves FILE to the first free name of "NAME.damaged", "NAME.damaged-2", ..., its
// journal and write-ahead log with it. The name it now has, or nothing with `why` set.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file, std::string& why);

}  // namespace zv::services
