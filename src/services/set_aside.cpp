/*
 * Renames a file to the first free damaged name by a move that fails when the target exists, so
 * that file_exists means trying the next number and another error ends the search.
 */
#include "services/set_aside.hpp"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

namespace zv::services {

bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        ec.assign(errno, std::generic_category());
        return false;
    }
    // A file system that cannot refuse to replace: look first.
    if (std::filesystem::exists(to, ec) || ec) {
        // Gives the same error as the refused rename above, so setAside() goes on to the next
        // number.
        if (!ec) ec = std::make_error_code(std::errc::file_exists);
        return false;
    }
    std::filesystem::rename(from, to, ec);
    return !ec;
}

std::optional<std::filesystem::path> setAside(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    for (int n = 1; n <= kMaxSetAsideCopies; ++n) {
        std::filesystem::path aside = file;
        aside += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        if (moveWithoutReplacing(file, aside, ec)) {
            // The ending follows the whole new name, so "a.db-wal" becomes "a.db.damaged-wal",
            // where SQLite looks for it when the copy is opened. A companion that cannot be moved
            // does not change the result.
            for (const char* companion : {"-journal", "-wal"}) {
                std::error_code ignored;
                std::filesystem::path from = file.string() + companion, to = aside.string() + companion;
                if (std::filesystem::exists(from, ignored)) moveWithoutReplacing(from, to, ignored);
            }
            return aside;
        }
        if (ec != std::errc::file_exists) break;
    }
    why = ec == std::errc::file_exists ? "every name for a damaged copy is taken" : ec.message();
    return std::nullopt;
}

}  // namespace zv::services
