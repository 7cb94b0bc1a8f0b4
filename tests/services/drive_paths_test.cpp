/*
 * Checks how a book's Windows-style paths become local ones, and where the default folders come
 * from. A table feeds DrivePaths::resolve, which answers nullopt for a path it refuses. The second
 * test sets XDG_DATA_HOME and HOME through ScopedVariable and compares the folders derived from
 * them. The environment belongs to the whole process, so each setting lasts for one block only.
 */
#include "services/drive_paths.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "services/private_folder.hpp"
#include "services/user_data_folder.hpp"

namespace zv::services {
namespace {


TEST(DrivePaths, MapsDrivePathsUnderTheRootAndRefusesEscapes) {
    const DrivePaths paths("/data/drive-c");
    // A step up is allowed while it stays under the root: C:\A\..\B.txt drops A and gives
    // drive-c/B.txt, but C:\A\..\..\x goes one step above the root and is refused, not clamped to
    // it. Absolute local paths and bare names carry no drive, so they pass without the root, with
    // backslashes turned into slashes.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"C:\\TempXelt\\CallVornapix.txt", "/data/drive-c/TempXelt/CallVornapix.txt"},
        {"c:\\A\\B.txt", "/data/drive-c/A/B.txt"},
        {"C:/A/B.txt", "/data/drive-c/A/B.txt"},
        {"C:\\A\\\\.\\B.txt", "/data/drive-c/A/B.txt"},
        {"C:\\A\\..\\B.txt", "/data/drive-c/B.txt"},
        {"\\TempXelt\\x.txt", "/data/drive-c/TempXelt/x.txt"},
        {"C:\\overlays\\", "/data/drive-c/overlays"},
        {"C:\\..\\etc\\passwd", std::nullopt},
        {"C:\\A\\..\\..\\x", std::nullopt},
        {"C:..\\x", std::nullopt},
        {"\\..\\x", std::nullopt},
        {"D:\\A\\B.txt", std::nullopt},
        {"\\\\server\\share\\x.json", std::nullopt},
        {"http://example.com/logo-.json", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"", std::nullopt},
        {std::string("C:\\a\0b", 6), std::nullopt},
        {"/srv/overlays/logo-persian.json", "/srv/overlays/logo-persian.json"},
        {"s20siteadress.json", "s20siteadress.json"},
        {"media\\logo-.json", "media/logo-.json"},
    };
    for (auto& [book, local] : cases) {
        auto got = paths.resolve(book);
        if (local)
            EXPECT_EQ(got, std::filesystem::path(*local)) << book;
        else
            EXPECT_EQ(got, std::nullopt) << book;
    }
}

// Sets an environment variable for one scope (nullptr: unset), then puts it back.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // Copied before the change, since setenv and unsetenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    // Empty when the variable was not set, which differs from set to an empty text: the destructor
    // then unsets it.
    std::optional<std::string> old_;
};

// One lookup of the user's data folder serves the drive root and the private folder.
TEST(DrivePaths, DefaultRootAndPrivateFolderShareTheUsersDataFolder) {
    {
        ScopedVariable xdg("XDG_DATA_HOME", "/home/u/.data");
        EXPECT_EQ(userDataFolder(), std::filesystem::path("/home/u/.data"));
        EXPECT_EQ(defaultDriveRoot(), std::filesystem::path("/home/u/.data/zorvelan/drive-c"));
        EXPECT_EQ(defaultPrivateFolder(), std::filesystem::path("/home/u/.data/zorvelan"));
    }
    // A relative or empty XDG_DATA_HOME counts as not set, so the folder is built from HOME
    // instead.
    for (const char* ignored : {"relative", ""}) {
        ScopedVariable xdg("XDG_DATA_HOME", ignored);
        ScopedVariable home("HOME", "/home/v");
        EXPECT_EQ(userDataFolder(), std::filesystem::path("/home/v/.local/share")) << ignored;
    }
    {
        // No usable variable: the password entry's home.
        ScopedVariable xdg("XDG_DATA_HOME", nullptr);
        ScopedVariable home("HOME", "relative");
        auto fallback = userDataFolder();
        ASSERT_TRUE(fallback);
        EXPECT_TRUE(fallback->is_absolute());
        // The home differs from machine to machine, so only the fixed end of the path is compared.
        EXPECT_EQ(fallback->filename(), "share");
        EXPECT_EQ(defaultDriveRoot(), *fallback / "zorvelan" / "drive-c");
    }
}

}  // namespace
}  // namespace zv::services
