#pragma once
// Where a path that the book names ("C:\TempXelt\CallVornapix.txt", an overlay
// prefix from the command record) lies on this system.
//
// - "C:\A\B.txt", "c:/A/B.txt" and "\A\B.txt" (rooted, no drive) name
//   <drive root>/A/B.txt. Backslashes are separators in every path; file names
//   keep their case. Only drive C exists: another letter is refused.
// - In a drive path "." is dropped and ".." steps back one folder; a ".." that
//   would leave the drive root refuses the whole path.
// - Any other path is a local path as it stands (a relative one is relative to
//   the working folder).
// - Refused: an empty path, one holding a NUL, a network path ("\\server\share"),
//   and anything with a scheme ("http://", "file:"), i.e. a colon in its first
//   component that is not a drive letter's.

#include <filesystem>
#include <optional>
#include <string_view>

namespace zv::services {

class DrivePaths {
  public:
    explicit DrivePaths(std::filesystem::path driveRoot) : root_(std::move(driveRoot)) {}
    const std::filesystem::path& driveRoot() const { return root_; }

    // The local file that a book path names, or nothing when the path is refused.
    std::optional<std::filesystem::path> resolve(std::string_view bookPath) const;

  private:
    std::filesystem::path root_;
};

// The per-user drive root: zorvelan/drive-c in the user's data folder
// (user_data_folder.hpp); nothing when that is unknown.
std::optional<std::filesystem::path> defaultDriveRoot();

}  // namespace zv::services
