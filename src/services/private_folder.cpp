/*
 * Accepts an existing folder as it stands, permissions included; a missing one is made with its
 * parents and then has its permissions narrowed. The reason for a refusal comes back in the
 * FolderResult.
 */
#include "services/private_folder.hpp"

#include <system_error>

#include "services/user_data_folder.hpp"

namespace zv::services {

FolderResult ensurePrivateFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    auto failure = [&](const std::string& why) {
        return FolderResult{false,
                            "cannot use the data folder \"" + folder.string() + "\": " + why};
    };
    if (folder.empty()) return failure("no folder given");
    std::error_code ec;
    auto status = fs::status(folder, ec);
    if (fs::is_directory(status)) return {true, {}};
    if (fs::exists(status)) return failure("it exists and is not a folder");
    // create_directories also returns false, without an error, when the folder is already there,
    // so a false result alone is not yet a failure.
    if (!fs::create_directories(folder, ec) || ec) {
        // Another process may have made it meanwhile.
        if (!fs::is_directory(folder)) return failure(ec ? ec.message() : "it could not be made");
        return {true, {}};
    }
    // Replaces whatever the umask left with owner-only access (0700); reached only when this call
    // made the folder.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) return failure(ec.message());
    return {true, {}};
}

std::optional<std::filesystem::path> defaultPrivateFolder() {
    auto data = userDataFolder();
    if (!data) return std::nullopt;
    return *data / "zorvelan";
}

}  // namespace zv::services
