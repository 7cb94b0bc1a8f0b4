// The desktop edition driven through the real programs: zorvelan headless with a
// drive root and a clipboard file, and zorvelan-ctl sending records and reading the
// status line back.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "link/status_positions.hpp"
#include "link/command_record.hpp"
#include "link/record_positions.hpp"
#include "support/temp_folder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Result {
    int status;
    std::string out, err;
};

class DesktopEdition : public ::testing::Test {
protected:
    zv::testing::TempFolder folder;
    const fs::path& dir = folder.path();
    const fs::path drive = dir / "drive";
    const fs::path clip = dir / "clip.txt";
    pid_t book = -1;

    void TearDown() override { stopBook(); }

    Result shell(const std::string& line) {
        const fs::path out = dir / "out.txt", err = dir / "err.txt";
        int raw = std::system(("cd '" + dir.string() + "' && " + line + " >'" + out.string() + "' 2>'" +
                               err.string() + "' </dev/null")
                                  .c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, zv::testing::readFile(out), zv::testing::readFile(err)};
    }
    Result ctl(const std::string& args) {
        const std::string drives = args.starts_with("send") ? "--drive-root '" + drive.string() + "' " : "";
        return shell("'" ZV_CTL "' " + drives + "--clipboard-file '" + clip.string() + "' " + args);
    }
    std::vector<std::string> bookArgs(const std::string& ticks) {
        return {ZV_EXECUTABLE,  "--headless",        "--edition",     "desktop",
                "--drive-root", drive.string(),      "--clipboard-file", clip.string(),
                "--data-dir",   (dir / "data").string(), "--ticks",   ticks};
    }
    void startBook(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&book, ZV_EXECUTABLE, nullptr, nullptr, argv.data(), environ), 0);
    }
    void stopBook() {
        if (book <= 0) return;
        kill(book, SIGTERM);
        int status = 0;
        waitpid(book, &status, 0);
        book = -1;
    }
    // Waits for a status line that `wanted` accepts, within a generous deadline.
    std::optional<zv::link::StatusLine> statusWhere(const std::function<bool(const zv::link::StatusLine&)>& wanted) {
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < end) {
            if (auto line = zv::link::parseStatusLine(zv::testing::readFile(clip)); line && wanted(*line)) return line;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }
    static long long at(const zv::link::StatusLine& line, int position) { return line.values[position - 1]; }
};

TEST_F(DesktopEdition, ControllerOpensAQuestionMovesItAndReadsItsStatus) {
    // The controller writes before the book runs: the menu makes tab 3 its current tab.
    // No status line can be read yet, so the stamp comes from the clock.
    auto sent = ctl("send DirectView=1 Du=1003");
    ASSERT_EQ(sent.status, 0) << sent.err;
    auto written = zv::link::CommandRecord::split(zv::testing::readFile(drive / "TempXelt" / "CallVornapix.txt"));
    const long long first = written.number(zv::link::kMovementStamp);
    EXPECT_GT(first, 1);
    EXPECT_EQ(written.number(zv::link::kMovementCode), 1003);

    std::string args;
    for (auto& a : bookArgs("40")) args += "'" + a + "' ";
    auto probe = shell(args);
    ASSERT_EQ(probe.status, 0) << probe.err;
    // The menu's line: its tab, its movement echo. A broken poll fails here.
    auto menu = zv::link::parseStatusLine(zv::testing::readFile(clip));
    ASSERT_TRUE(menu) << "no status line in " << clip << ": " << zv::testing::readFile(clip);
    EXPECT_EQ(at(*menu, 3), 3);   // TabNum
    EXPECT_EQ(at(*menu, 63), first);  // ReplyBackDuTime

    // A click on the tab opens question 3; the controller then jumps it to frame 100.
    zv::testing::writeFile(dir / "open.txt", "at 20 click page0_1_3_B\n");
    auto live = bookArgs("100000000");
    live.insert(live.end(), {"--script", (dir / "open.txt").string()});
    startBook(live);
    auto question = statusWhere([&](const auto& l) { return at(l, 68) == 1 && at(l, 63) == first; });
    ASSERT_TRUE(question) << "the question's status line did not come";
    sent = ctl("send --wait 20000 Du=2100 Jahat=0 ReportedTabN=3");
    ASSERT_EQ(sent.status, 0) << sent.err;
    EXPECT_NE(sent.out.find("taken: the book echoes the movement stamp " + std::to_string(first + 1) +
                            " the tab stamp 1"),
              std::string::npos)
        << sent.out;
    auto moved = statusWhere([&](const auto& l) { return at(l, 63) == first + 1 && at(l, 1) == 1 && at(l, 60) >= 0; });
    ASSERT_TRUE(moved) << "the jump did not show";

    // A fresh record after the book ran a stamp: the new stamp steps past its echo,
    // so the book carries it out.
    sent = ctl("send --wait 20000 --new DirectView=1 Du=2");
    ASSERT_EQ(sent.status, 0) << sent.err << sent.out;
    EXPECT_NE(sent.out.find("taken: the book echoes the movement stamp " + std::to_string(first + 2)),
              std::string::npos)
        << sent.out;
    stopBook();

    auto shown = ctl("status");
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find(" 3  TabNum               3\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find(" 1  ReplyBackJahatTime   1\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("67  PlayingState         2\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\nprompt: "), std::string::npos) << shown.out;
}

TEST_F(DesktopEdition, AReaderBesideTheBookNeverFindsTheClipboardFileEmpty) {
    // Polls every tick, so that the file is replaced as often as the book can.
    auto args = bookArgs("100000000");
    args.insert(args.end(), {"--poll-ms", "1"});
    startBook(args);
    ASSERT_TRUE(statusWhere([](const auto&) { return true; })) << "no status line came";
    int reads = 0, bad = 0;
    std::string seen;
    for (const auto end = Clock::now() + std::chrono::seconds(2); Clock::now() < end || reads < 300; ++reads) {
        std::string text = zv::testing::readFile(clip);
        if (!zv::link::parseStatusLine(text)) {
            ++bad;
            seen = text;
        }
    }
    EXPECT_EQ(bad, 0) << "of " << reads << " reads; one was '" << seen << "'";
    ASSERT_EQ(ctl("status").status, 0);
}

TEST_F(DesktopEdition, AClipboardFileThatCannotBeWrittenIsToldOnceAtTheStart) {
    fs::create_directory(dir / "a-folder");
    for (const fs::path& bad : {dir / "a-folder", dir / "missing" / "clip.txt"}) {
        SCOPED_TRACE(bad.string());
        std::string args;
        for (auto a : bookArgs("40")) args += "'" + (a == clip.string() ? bad.string() : a) + "' ";
        auto run = shell(args);
        EXPECT_EQ(run.status, 0) << run.err;  // the book runs on without a status line
        EXPECT_EQ(run.err, "zorvelan: cannot write the clipboard file \"" + bad.string() + "\" (" +
                               (bad == dir / "a-folder" ? "it is a folder"
                                                        : "its folder " + (dir / "missing").string() + " does not exist") +
                               "): no status line will reach it\n");
    }
}

}  // namespace
