/*
 * Checks that ensurePrivateFolder makes a folder and its missing parents, accepts one that is
 * already there, and otherwise returns an error that names the path.
 */
#include "services/private_folder.hpp"

#include <gtest/gtest.h>

#include "support/temp_folder.hpp"

namespace zv::services {
namespace {

using zv::testing::TempFolder;
using zv::testing::writeFile;

TEST(PrivateFolder, IsMadeWithItsParentsOrGivesAClearError) {
    TempFolder folder;
    auto made = folder / "a" / "b" / "data";
    EXPECT_TRUE(ensurePrivateFolder(made));
    EXPECT_TRUE(std::filesystem::is_directory(made));
    // Compared for equality, so any permission for the group or others fails the test.
    EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(ensurePrivateFolder(made));  // already there

    writeFile(folder / "file", "x");
    // In turn: a file at the path itself, a file where a parent should be, and an empty path.
    for (auto bad : {folder / "file", folder / "file" / "data", std::filesystem::path()}) {
        auto r = ensurePrivateFolder(bad);
        EXPECT_FALSE(r) << bad;
        EXPECT_NE(r.error.find("cannot use the data folder \"" + bad.string() + "\""),
                  std::string::npos)
            << r.error;
    }
}

}  // namespace
}  // namespace zv::services
