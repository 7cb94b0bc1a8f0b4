#include "app/paths.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace zv::app {

std::string resolveDataDir(const Options& options, std::string& error) {
    std::string dir = options.dataDir;
    if (dir.empty()) {
        // An empty or relative XDG_DATA_HOME is to be ignored, but SDL would take it
        // as a folder below the working folder or the root.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] != '/')
            unsetenv("XDG_DATA_HOME");
        // Needs no SDL initialisation; makes the folder itself.
        char* pref = SDL_GetPrefPath("Zorvelan", "Zorvelan");
        if (!pref) {
            error = std::string("cannot find the user's data folder: ") + SDL_GetError();
            return {};
        }
        dir = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        error = "--data-dir: cannot make the folder '" + dir + "'";
        return {};
    }
    return dir;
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
