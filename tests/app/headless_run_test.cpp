// Runs the built executable the way a user or a CI job would.

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status;
    std::string err;
};

struct HeadlessRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zv-headless-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult run(const std::string& args) {
        std::string errFile = (dir / "stderr.txt").string();
        std::string command = std::string("'") + ZV_EXECUTABLE + "' --headless --data-dir '" +
                              (dir / "data").string() + "' " + args + " 2>'" + errFile +
                              "' </dev/null";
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
