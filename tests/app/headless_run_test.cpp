// Runs the built executable the way a user or a CI job would.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "render/image_frame.hpp"
#include "support/store_file.hpp"
#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

using zv::testing::storedPage;

// The pixels of a PNG, or none when it cannot be read.
std::vector<std::uint32_t> pixels(const std::string& png) {
    std::vector<std::uint32_t> out;
    if (auto image = zv::render::ImageFrame::readPng(png))
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x) out.push_back(image->pixel(x, y));
    return out;
}

struct RunResult {
    int status;
    std::string out, err;
};

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct HeadlessRun : ::testing::Test {
    zv::testing::TempFolder folder;
    const fs::path& dir = folder.path();

    // Starts the program without a shell, so that signals reach it.
    pid_t spawn(std::vector<std::string> args) {
        args.insert(args.begin(), {ZV_EXECUTABLE, "--headless", "--data-dir", (dir / "data").string()});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, ZV_EXECUTABLE, nullptr, nullptr, argv.data(), environ), 0);
        return pid;
    }
    // The exit status, or -1 when it did not end within the time (it is killed then).
    static int waitFor(pid_t pid, std::chrono::seconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        int raw = 0;
        while (waitpid(pid, &raw, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &raw, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    // Runs a shell command line in `dir`, capturing what it prints.
    RunResult shell(const std::string& commandLine) {
        std::string command = "cd '" + dir.string() + "' && " + commandLine + " >'" +
                              (dir / "stdout.txt").string() + "' 2>'" +
                              (dir / "stderr.txt").string() + "' </dev/null";
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, contentsOf(dir / "stdout.txt"),
                contentsOf(dir / "stderr.txt")};
    }
    RunResult exec(const std::string& args, const std::string& executable = ZV_EXECUTABLE) {
        return shell("'" + executable + "' " + args);
    }
    // With `dataDir` false the run finds its data folder in the user's, which is in
    // the test's folder. Every failure the book catches is written to stderr, so a
    // run that went well has nothing there.
    RunResult run(const std::string& args, bool dataDir = true) {
        return shell("XDG_DATA_HOME='" + (dir / "xdg").string() + "' '" + ZV_EXECUTABLE +
                     "' --headless --log-failures " + (dataDir ? "--data-dir '" + (dir / "data").string() + "' " : "") +
                     args);
    }
};

TEST_F(HeadlessRun, WritesAPngOfTheWindowSize) {
    std::string png = (dir / "shot.png").string();
    auto r = run("--ticks 3 --window 320x200 --screenshot '" + png + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string error;
    auto image = zv::render::ImageFrame::readPng(png, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width(), 320);
    EXPECT_EQ(image->height(), 200);
    EXPECT_TRUE(fs::is_directory(dir / "data"));
    EXPECT_EQ(fs::status(dir / "data").permissions(), fs::perms::owner_all);
}

// Without --ticks the screenshot is the opening spread, not the blank frame before it.
TEST_F(HeadlessRun, TheDefaultRunShowsTheSpreadTheBookOpensOn) {
    auto shot = [&](const std::string& name, const std::string& ticks) {
        auto r = run(ticks + " --window 410x265 --screenshot '" + (dir / name).string() + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        return contentsOf(dir / name);
    };
    shot("made.png", "--ticks 1");  // the store made; from now on its answer takes a tick more
    const std::string blank = shot("blank.png", "--ticks 1");
    const std::string opened = shot("default.png", "");
    EXPECT_TRUE(opened != blank) << "the default run shows the blank frame before the spread";
    EXPECT_TRUE(opened == shot("later.png", "--ticks 40")) << "the default run ends before the spread is shown";
}

TEST_F(HeadlessRun, KeepsTheStoreInTheUsersDataFolderUnlessToldOtherwise) {
    auto r = run("--ticks 5", false);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const fs::path data = dir / "xdg" / "zorvelan";
    EXPECT_EQ(fs::status(data).permissions(), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_regular_file(data / "ZorvelanDB.db"));
}

TEST_F(HeadlessRun, AStoreInTheEarlierDataFolderIsTakenOverOnce) {
    const fs::path earlier = dir / "xdg" / "Zorvelan" / "Zorvelan";
    fs::create_directories(earlier);
    zv::testing::runSql(earlier / "ZorvelanDB.db", "CREATE TABLE PageState (Page INTEGER); INSERT INTO PageState VALUES (2);");
    ASSERT_EQ(run("--ticks 5", false).status, 0);
    EXPECT_EQ(zv::testing::storedPage(dir / "xdg" / "zorvelan" / "ZorvelanDB.db"), "2");
    // Once taken over, the new store is the one kept.
    zv::testing::runSql(earlier / "ZorvelanDB.db", "UPDATE PageState SET Page = 3;");
    ASSERT_EQ(run("--ticks 5", false).status, 0);
    EXPECT_EQ(zv::testing::storedPage(dir / "xdg" / "zorvelan" / "ZorvelanDB.db"), "2");
}

// Not a bad command line (status 2): the folder named is fine, the machine refuses it.
TEST_F(HeadlessRun, ADataFolderThatCannotBeMadeStopsTheRunWithStatusOne) {
    std::ofstream(dir / "data") << "a file in the way";
    auto r = run("--ticks 1");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zorvelan: cannot use the data folder \"" + (dir / "data").string() +
                         "\": it exists and is not a folder\n");
}

TEST_F(HeadlessRun, BadInputStopsWithOneLineAndStatusTwo) {
    std::ofstream(dir / "bad.txt") << "at 1 click demoButton\nat two quit\n";
    std::string script = (dir / "bad.txt").string();
    std::ofstream(dir / "escape.txt") << "at 1 frob\x1b[31m\n";
    std::string escape = (dir / "escape.txt").string();
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--script '" + script + "'", script + ":2: 'two' is not a tick (a whole number from 1)\n"},
        // what the file says, shown without the control characters a terminal acts on
        {"--script '" + escape + "'", escape + ":1: unknown command 'frob\\x1b[31m' (click, point, drag, key, "
                                               "screenshot or quit)\n"},
        {"--script '" + (dir / "none.txt").string() + "'",
         (dir / "none.txt").string() + ": no such script file\n"},
        {"--window 10by10", "zorvelan: --window: '10by10' is not WIDTHxHEIGHT in whole pixels\n"},
        {"--script '" + dir.string() + "'", dir.string() + ": is a folder; a script is a text file\n"},
        {"--ticks 1e9", "zorvelan: --ticks: '1e9' is not a whole number\n"},
        {"--ticks 99999999999", "zorvelan: --ticks: 99999999999 is out of range (0 to 100000000)\n"},
        {"--screenshot shot.bmp",
         "zorvelan: --screenshot: 'shot.bmp' does not end in .png (screenshots are PNG)\n"},
        {"--preview ''", "zorvelan: --preview: the value is empty\n"},
        {"--preview page0_1_D --frame 3",
         "zorvelan: --frame: the page 'page0_1_D' ends at frame 2 (asked for 3)\n"},
        {"--preview nosuch",
         "zorvelan: --preview: the book has no page 'nosuch' (pages: page0_1_D, page0_1_1_M, "
         "page0_1_2_M, page0_1_3_M, page0_1_4_M, page0_1_5_M, page2_3_D, page2_3_1_M, page2_3_2_M, "
         "page2_3_3_M, page2_3_4_M, page2_3_5_M, page4_5_D)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.message);
    }
}

TEST_F(HeadlessRun, VersionAndPreviewOfTheLastFrameSucceed) {
    auto version = exec("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("zorvelan ", 0), 0u) << version.out;
    auto preview = run("--preview page0_1_D --frame 2 --screenshot preview.png");
    EXPECT_EQ(preview.status, 0) << preview.err;
    EXPECT_EQ(preview.err, "");
    EXPECT_TRUE(fs::is_regular_file(dir / "preview.png"));
}

TEST_F(HeadlessRun, DataFolderIsTheUsersOneOrMadeWhereItsNormalPathLeads) {
    auto r = shell("XDG_DATA_HOME='" + (dir / "xdg").string() + "' '" ZV_EXECUTABLE "' --headless --ticks 1 --log-failures");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::is_regular_file(dir / "xdg" / "zorvelan" / "ZorvelanDB.db"));

    r = exec("--headless --ticks 1 --log-failures --data-dir '" + (dir / "x" / ".." / "y").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::is_regular_file(dir / "y" / "ZorvelanDB.db"));
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(HeadlessRun, TheDesignAidWritesTheCurveToStderrAtEachTickOfADrag) {
    // At scale 1 window pixels are page units: p1 goes 30 right and 50 up.
    std::ofstream(dir / "drag.txt") << "at 2 drag p1 30 -50\n";
    auto r = run("--design-aid page0_1_1_M --window 2050x1325 --script drag.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "400,200,500,200,600,200,700,200\n"  // the press's tick
              "400,200,507.5,187.5,600,200,700,200\n"
              "400,200,515,175,600,200,700,200\n"
              "400,200,522.5,162.5,600,200,700,200\n"
              "400,200,530,150,600,200,700,200\n");

    auto bad = run("--design-aid page9");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err.rfind("zorvelan: --design-aid: the book has no page 'page9' (pages: page0_1_D, ", 0), 0u)
        << bad.err;
}

// What --help ends with, the keys and the exit statuses, the README says too.
TEST_F(HeadlessRun, TheReadmeSaysWhatHelpSaysOfKeysAndExitStatuses) {
    auto words = [](const std::string& text) {
        std::istringstream in(text);
        std::string out, word;
        while (in >> word) out += word + " ";
        return out;
    };
    auto help = exec("--help");
    ASSERT_EQ(help.status, 0);
    const auto keys = help.out.find("Keys:");
    ASSERT_NE(keys, std::string::npos) << help.out;
    EXPECT_NE(words(contentsOf(ZV_README)).find(words(help.out.substr(keys))), std::string::npos)
        << "the README does not say:\n" << help.out.substr(keys);
}

TEST_F(HeadlessRun, TheReadmeInputScriptRunsAsWritten) {
    std::string readme = contentsOf(ZV_README);
    auto section = readme.find("## Input scripts");
    ASSERT_NE(section, std::string::npos);
    auto begin = readme.find("```text\n", section);
    ASSERT_NE(begin, std::string::npos);
    begin += 8;
    auto end = readme.find("```", begin);
    std::ofstream(dir / "my-input.txt") << readme.substr(begin, end - begin);
    auto r = run("--script my-input.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::is_regular_file(dir / "shot.png"));  // taken from the working folder
}

// The store answers before the tick whose input follows it, on every run: a click on
// tick 2 comes after the stored spread is shown, however slow the store.
TEST_F(HeadlessRun, ASlowStoreAndAClickOnTickTwoGiveTheSameSpreadOnEveryRun) {
    const fs::path db = dir / "data" / "ZorvelanDB.db";
    std::ofstream(dir / "next.txt") << "at 2 click b_NextPage\nat 6 click B_Exit\n";
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        zv::testing::runSql(db, "CREATE TABLE PageState (Page int); WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                                "SELECT x + 1 FROM n WHERE x < 200000) INSERT INTO PageState SELECT 1 FROM n;");
        auto r = this->run("--script next.txt --ticks 10");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(zv::testing::queryRows(db, "SELECT DISTINCT Page FROM PageState"),
                  std::optional(std::vector<std::string>{"2"}));
    }
}

// A damaged store is set aside and named on stderr, once; the run goes on.
TEST_F(HeadlessRun, ADamagedStoreIsSetAsideAndSaidSoOnce) {
    zv::testing::writeFile(dir / "data" / "ZorvelanDB.db", "not a database");
    auto r = run("--ticks 5");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string db = (dir / "data" / "ZorvelanDB.db").string();
    EXPECT_EQ(r.err, "zorvelan: the progress store \"" + db + "\" is damaged (it is not a database); it is kept as \"" +
                         db + ".damaged\" and a new one is made\n");
    EXPECT_EQ(zv::testing::readFile(db + ".damaged"), "not a database");
    EXPECT_EQ(zv::testing::queryRows(db, "SELECT Page FROM PageState"), std::optional(std::vector<std::string>{"1"}));
}

// As the README installs it: stripped programs, the book beside them, a menu entry
// and the icon in the theme's sizes.
TEST_F(HeadlessRun, AnInstalledCopyReadsTheBookInstalledBesideIt) {
    fs::path prefix = dir / "prefix";
    auto install = shell("'" ZV_CMAKE "' --install '" ZV_BUILD_DIR "' --strip --prefix '" + prefix.string() + "'");
    ASSERT_EQ(install.status, 0) << install.err;
    std::string installed = (prefix / "bin" / "zorvelan").string();
    for (const char* program : {"zorvelan", "zorvelan-ctl"}) {  // the controller comes with it
        SCOPED_TRACE(program);
        auto sections = shell("readelf -S '" + (prefix / "bin" / program).string() + "'");
        ASSERT_EQ(sections.status, 0) << sections.err;
        EXPECT_EQ(sections.out.find(".symtab"), std::string::npos) << "not stripped";
        EXPECT_EQ(sections.out.find(".debug"), std::string::npos) << "not stripped";
    }
    const fs::path entry = prefix / "share" / "applications" / "zorvelan.desktop";
    EXPECT_NE(contentsOf(entry).find("\nExec=zorvelan\n"), std::string::npos) << contentsOf(entry);
    const fs::path icons = prefix / "share" / "icons" / "hicolor";
    EXPECT_TRUE(fs::is_regular_file(icons / "scalable" / "apps" / "zorvelan.svg"));
    for (int size : {48, 128}) {
        SCOPED_TRACE(size);
        const fs::path png = icons / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / "zorvelan.png";
        std::string error;
        auto image = zv::render::ImageFrame::readPng(png.string(), &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width(), size);
        EXPECT_EQ(image->height(), size);
    }
    // Set-up installs the checker; CI without it is a fault, elsewhere it is skipped.
    if (shell("command -v desktop-file-validate").status == 0) {
        auto valid = shell("desktop-file-validate '" + entry.string() + "'");
        EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
        EXPECT_EQ(valid.out + valid.err, "") << "a warning or a hint";
    } else if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") {
        ADD_FAILURE() << "desktop-file-validate is missing (scripts/setup installs it)";
    } else {
        std::cout << "desktop-file-validate is not installed: the menu entry goes unchecked\n";
    }

    std::string args = "--headless --ticks 2 --log-failures --data-dir '" + (dir / "data").string() + "'";
    auto r = exec(args, installed);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    // A spoilt installed book is what it reads, not the source tree's.
    fs::path book = prefix / "share" / "zorvelan" / "book.json";
    ASSERT_TRUE(fs::is_regular_file(book));
    std::ofstream(book) << "{}";
    r = exec(args, installed);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(book.string()), std::string::npos) << r.err;
}

TEST_F(HeadlessRun, ASignalLeavesTheBookAsTheExitButtonDoes) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(dir / "data");
        fs::path marker = dir / "turned.png";
        fs::remove(marker);
        // Turn to the second spread, then show that the turn was handled.
        std::ofstream(dir / "turn.txt") << "at 5 click b_NextPage\nat 10 screenshot " << marker.string() << "\n";
        pid_t pid = spawn({"--ticks", "100000000", "--script", (dir / "turn.txt").string()});
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(marker));
        EXPECT_EQ(storedPage(dir / "data" / "ZorvelanDB.db"), "1") << "on platform a a turn writes nothing";
        kill(pid, signal);
        EXPECT_EQ(waitFor(pid, std::chrono::seconds(20)), 0);
        EXPECT_EQ(storedPage(dir / "data" / "ZorvelanDB.db"), "2");
    }
}

// Whether the process's main thread waits inside the opening of a named pipe.
bool waitsOnAPipe(pid_t pid) {
    std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
    std::string where;
    std::getline(wchan, where);
    return where == "wait_for_partner" || where == "fifo_open";
}

// A book held inside one frame's work (here a screenshot into a pipe that nobody
// reads, so that the hold is certain) never sees its events: the signal still ends
// it, within the leave bound, with one line.
TEST_F(HeadlessRun, ASignalEndsABookHeldInsideAFrame) {
    const fs::path pipe = dir / "held.png", err = dir / "err.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(dir / "hold.txt") << "at 2 screenshot " << pipe.string() << "\n";
    pid_t pid = zv::testing::startChild({ZV_EXECUTABLE, "--headless", "--ticks", "100000000", "--data-dir",
                                         (dir / "data").string(), "--script", (dir / "hold.txt").string()},
                                        {.err = err});
    ASSERT_GT(pid, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!waitsOnAPipe(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!waitsOnAPipe(pid)) {
        ::kill(pid, SIGKILL);
        zv::testing::waitForChild(pid, std::chrono::seconds(5));
        GTEST_SKIP() << "this system does not say where a process waits (/proc/PID/wchan)";
    }
    ::kill(pid, SIGTERM);
    auto end = zv::testing::waitForChild(pid, std::chrono::seconds(20));
    ASSERT_TRUE(end && end->exited) << "only the watchdog can end it";
    EXPECT_EQ(end->status, 1);
    EXPECT_EQ(contentsOf(err),
              "zorvelan: the book did not leave within 5 s of the signal; exiting without keeping its place\n");
}

TEST_F(HeadlessRun, TheScreenSizeMovesTheBar) {
    auto shot = [&](const std::string& screen) {
        fs::remove_all(dir / "data");  // each run starts the same way
        std::string png = (dir / (screen + ".png")).string();
        auto r = run("--ticks 12 --screen " + screen + " --screenshot '" + png + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        return pixels(png);
    };
    auto tall = shot("1080x2340");
    ASSERT_FALSE(tall.empty());
    EXPECT_TRUE(shot("1080x2340") == tall) << "a run comes out the same each time";
    EXPECT_TRUE(shot("3000x1000") != tall);
    EXPECT_TRUE(shot("2340x1080") != tall);
}

}  // namespace
