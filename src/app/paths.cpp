#include "app/paths.hpp"

#include <filesystem>
#include <system_error>

#include "services/private_folder.hpp"

namespace fs = std::filesystem;

namespace zv::app {

std::string resolveDataDir(const Options& options, std::string& error) {
    fs::path dir = options.dataDir;
    if (dir.empty()) {
        auto folder = services::defaultPrivateFolder();
        if (!folder) {
            error = "cannot find the user's data folder: no home folder is known (--data-dir names one)";
            return {};
        }
        dir = *folder;
    }
    if (auto made = services::ensurePrivateFolder(dir); !made) {
        error = made.error;
        return {};
    }
    return dir.string();
}

std::string resolveContentDir(const Options& options, std::string& error) {
    std::error_code ec;
    if (!options.contentDir.empty()) {
        if (fs::is_directory(options.contentDir, ec)) return options.contentDir;
        error = "--content: no folder '" + options.contentDir + "'";
        return {};
    }
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& candidate :
             {exe.parent_path() / "assets", exe.parent_path() / "../share/zorvelan/assets"})
            if (fs::is_directory(candidate, ec))
                return fs::weakly_canonical(candidate, ec).string();
    }
#ifdef ZV_SOURCE_ASSETS
    if (fs::is_directory(ZV_SOURCE_ASSETS, ec)) return ZV_SOURCE_ASSETS;
#endif
    return {};
}

}  // namespace zv::app
