/*
 * Replaces the clipboard file in one step: target follows symlinks to the real file, and
 * replaceWith writes a temporary beside it and renames it into place. Clearing and setting text
 * both take this path. A failed write goes through tell, which reports once, and then throws; the
 * constructor's check only reports.
 */
#include "services/file_clipboard.hpp"

#include <unistd.h>

#include <atomic>
#include <optional>
#include <fstream>
#include <system_error>

#include "stage/stage_error.hpp"

namespace zv::services {
namespace fs = std::filesystem;
namespace {

// Where a write lands: the file, or the end of the chain of symlinks it starts.
// Nothing (with `why` set) when the chain does not end.
std::optional<fs::path> target(const fs::path& file, std::string& why) {
    fs::path at = file;
    // The bound ends a loop such as a pointing to b and b to a. A path that does not exist is no
    // symlink and is returned as it is, so a first write can make the file.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
        fs::path next = fs::read_symlink(at, ec);
        if (ec) {
            why = ec.message();
            return std::nullopt;
        }
        // A relative link counts from the folder that holds the link, not from the working folder:
        // /x/a pointing to b gives /x/b.
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    why = "its symlinks go round in a loop";
    return std::nullopt;
}

// Why a file cannot be written where it stands, as far as can be seen before a write.
std::string unwritable(const fs::path& file) {
    std::string why;
    auto to = target(file, why);
    if (!to) return why;
    std::error_code ec;
    if (fs::is_directory(*to, ec)) return "it is a folder";
    // A bare file name has an empty parent, which would fail the folder test below.
    const fs::path folder = to->parent_path().empty() ? fs::path(".") : to->parent_path();
    if (!fs::is_directory(folder, ec)) return "its folder " + folder.string() + " does not exist";
    return {};
}

}  // namespace

FileClipboard::FileClipboard(fs::path file, Report report) : file_(std::move(file)), report_(std::move(report)) {
    if (std::string why = unwritable(file_); !why.empty()) tell(why);
}

void FileClipboard::tell(const std::string& why) {
    if (told_ || !report_) return;
    told_ = true;
    report_("cannot write the clipboard file \"" + file_.string() + "\" (" + why + "): no status line will reach it");
}

void FileClipboard::replaceWith(const std::string& bytes) {
    static std::atomic<unsigned> counter{0};
    fs::path temporary;
    auto fail = [&](const std::string& why) {
        std::error_code ignored;
        if (!temporary.empty()) fs::remove(temporary, ignored);
        tell(why);
        throw stage::StageError("cannot write the clipboard file \"" + file_.string() + "\": " + why);
    };
    std::string why;
    auto to = target(file_, why);
    if (!to) fail(why);
    temporary = *to;
    // The process id and counter keep the names of different writes apart: for s.txt, process 812
    // begins with .s.txt.812.0.tmp. Staying in the target's folder lets the rename replace the
    // file without a copy.
    temporary.replace_filename("." + to->filename().string() + "." + std::to_string(::getpid()) + "." +
                               std::to_string(counter++) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            std::string cause = unwritable(file_);
            fail(cause.empty() ? "cannot create " + temporary.filename().string() : cause);
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the check, since buffered bytes may fail only when they are flushed.
        out.close();
        if (!out) fail("the write failed (is the disk full?)");
    }
    std::error_code ec;
    fs::rename(temporary, *to, ec);
    if (ec) fail(ec.message());
}

}  // namespace zv::services
