/*
 * Settles the two folders a run works with. In both public functions an option given on the
 * command line decides alone; otherwise defaults are tried, and failure is an empty string with
 * the reason in `error`. The storage folder is made when missing and may take over an existing
 * store, while the content folder is only looked for.
 */
#include "app/paths.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

#include "services/private_folder.hpp"
#include "services/user_data_folder.hpp"

namespace fs = std::filesystem;

namespace zv::app {
namespace {

// Earlier versions kept the store in <data>/Zorvelan/Zorvelan: a learner's place
// there is copied into the new folder once, so that it is not lost.
void adoptEarlierStore(const fs::path& folder) {
    auto data = services::userDataFolder();
    if (!data) return;
    const fs::path earlier = *data / "Zorvelan" / "Zorvelan" / "ZorvelanDB.db";
    std::error_code ec;
    // A store already in the new folder wins, so a later run does not overwrite newer progress.
    // Errors are dropped: a failed copy does not stop the run.
    if (fs::is_regular_file(earlier, ec) && !fs::exists(folder / "ZorvelanDB.db", ec))
        fs::copy_file(earlier, folder / "ZorvelanDB.db", ec);
}

}  // namespace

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
    std::error_code ec;
    // "/x/../y" is /y: left as it stands, making it would make /x too.
    dir = fs::absolute(dir, ec).lexically_normal();
    if (auto made = services::ensurePrivateFolder(dir); !made) {
        error = made.error;
        return {};
    }
    // Comes after the folder is made, since copy_file creates no folders. A folder named with
    // --data-dir gets no store from elsewhere.
    if (options.dataDir.empty()) adoptEarlierStore(dir);
    return dir.string();
}

std::string resolveContentDir(const Options& options, std::string& error) {
    std::error_code ec;
    if (!options.contentDir.empty()) {
        if (fs::is_directory(options.contentDir, ec)) return options.contentDir;
        error = "--content: no folder '" + options.contentDir + "'";
        return {};
    }
    std::vector<fs::path> candidates;
    // The link leads to the running executable, so the installed book is found whatever the
    // current folder is. Where it cannot be read, the source tree is the one candidate.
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
