#include "app/paths.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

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
        // No organisation folder: the data folder is $XDG_DATA_HOME/zorvelan.
        char* pref = SDL_GetPrefPath("", "zorvelan");
        if (!pref) {
            error = std::string("cannot find the user's data folder: ") + SDL_GetError();
            return {};
        }
        dir = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    // "/x/../y" is /y: left as it stands, making it would make /x too.
    dir = fs::absolute(dir, ec).lexically_normal().string();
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
    std::vector<fs::path> candidates;
    if (fs::path exe = fs::read_symlink("/proc/self/exe", ec); !ec)
        candidates.push_back((exe.parent_path() / ZV_INSTALLED_BOOK).lexically_normal());
    candidates.emplace_back(ZV_SOURCE_ASSETS);
    std::string looked;
    for (const fs::path& candidate : candidates) {
        if (fs::is_regular_file(candidate / "book.json", ec)) return candidate.string();
        looked += (looked.empty() ? "" : ", ") + candidate.string();
    }
    error = "no book in " + looked + "; name its folder with --content";
    return {};
}

}  // namespace zv::app
