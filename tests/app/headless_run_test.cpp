// Runs the built executable the way a user or a CI job would.

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status;
    std::string err;
};

struct HeadlessRun : ::testing::Test {
    zv::testing::TempFolder folder;
    const fs::path& dir = folder.path();

    // With `dataDir` false the run finds its data folder in the user's, which is in
    // the test's folder.
    RunResult run(const std::string& args, bool dataDir = true) {
        std::string errFile = (dir / "stderr.txt").string();
        std::string command = "XDG_DATA_HOME='" + (dir / "xdg").string() + "' '" + ZV_EXECUTABLE +
                              "' --headless " +
                              (dataDir ? "--data-dir '" + (dir / "data").string() + "' " : "") + args +
                              " 2>'" + errFile + "' </dev/null";
        int raw = std::system(command.c_str());
        std::ifstream in(errFile);
        std::stringstream s;
        s << in.rdbuf();
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, s.str()};
    }
};

TEST_F(HeadlessRun, WritesAPngOfTheWindowSize) {
    std::string png = (dir / "shot.png").string();
    auto r = run("--ticks 3 --window 320x200 --screenshot '" + png + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 320);
    EXPECT_EQ(cairo_image_surface_get_height(image), 200);
    cairo_surface_destroy(image);
    EXPECT_TRUE(fs::is_directory(dir / "data"));
    EXPECT_EQ(fs::status(dir / "data").permissions(), fs::perms::owner_all);
}

TEST_F(HeadlessRun, KeepsTheStoreInTheUsersDataFolderUnlessToldOtherwise) {
    auto r = run("--ticks 5", false);
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path data = dir / "xdg" / "Zorvelan" / "Zorvelan";
    EXPECT_EQ(fs::status(data).permissions(), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_regular_file(data / "ZorvelanDB.db"));
}

TEST_F(HeadlessRun, ADataFolderThatCannotBeMadeStopsTheRun) {
    std::ofstream(dir / "data") << "a file in the way";
    auto r = run("--ticks 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zorvelan: cannot use the data folder \"" + (dir / "data").string() +
                         "\": it exists and is not a folder\n");
}

TEST_F(HeadlessRun, BadInputStopsWithOneLineAndStatusTwo) {
    std::ofstream(dir / "bad.txt") << "at 1 click demoButton\nat two quit\n";
    std::string script = (dir / "bad.txt").string();
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--script '" + script + "'", script + ":2: 'two' is not a tick (a whole number from 1)\n"},
        {"--script '" + (dir / "none.txt").string() + "'",
         (dir / "none.txt").string() + ": no such script file\n"},
        {"--window 10by10", "zorvelan: --window: '10by10' is not WIDTHxHEIGHT in whole pixels\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.message);
    }
}

}  // namespace
