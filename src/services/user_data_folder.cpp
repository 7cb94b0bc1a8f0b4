/*
 * Finds the user's data folder by trying the environment first and the password database last,
 * accepting only absolute paths at each step.
 */
#include "services/user_data_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zv::services {
namespace {

std::optional<std::filesystem::path> absoluteFolder(const char* value) {
    if (!value || value[0] != '/') return std::nullopt;  // unset, empty or relative
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> homeFolder() {
    if (auto home = absoluteFolder(std::getenv("HOME"))) return home;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // A user without an entry gives 0 with found left null, so both are tested. The entry's
    // strings lie in buffer, so pw_dir is copied into a path before this returns.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return absoluteFolder(found->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> userDataFolder() {
    if (auto xdg = absoluteFolder(std::getenv("XDG_DATA_HOME"))) return xdg;
    if (auto home = homeFolder()) return *home / ".local" / "share";
    return std::nullopt;
}

}  // namespace zv::services
