#include "services/drive_paths.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace zv::services {
namespace {


TEST(DrivePaths, MapsDrivePathsUnderTheRootAndRefusesEscapes) {
    const DrivePaths paths("/data/drive-c");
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

TEST(DrivePaths, DefaultRootIsPerUser) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/home/u/.data", 1);
    EXPECT_EQ(defaultDriveRoot(), std::filesystem::path("/home/u/.data/zorvelan/drive-c"));
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    auto fallback = defaultDriveRoot();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->filename(), "drive-c");
    EXPECT_EQ(fallback->parent_path().parent_path().filename(), "share");
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace zv::services
