#include "ctl/controller.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>

#include "ctl/status_positions.hpp"
#include "link/command_record.hpp"
#include "support/temp_folder.hpp"

namespace zv::ctl {
namespace {

namespace fs = std::filesystem;

// The worked example's status line, with a prompt.
const std::string kLine =
    " 0 0 3 0 0 0 0 0 1920 1080 540 740 360 360 0 0 1280 1280 360 360 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
    "0 0 0 0 0 0 0 0 0 0 0 640 360 0 1280 360 0 -1 1 654 0 0 0 42357 1 1 3 0 [\u067E\u0631\u0633\u0634 ] ";

class Controller : public ::testing::Test {
protected:
    zv::testing::TempFolder folder;
    fs::path drive = folder.path() / "drive";
    fs::path file = drive / "TempXelt" / "CallVornapix.txt";
    std::deque<std::string> clipboard;  // what each read of the system clipboard gives
    std::string out, err;

    int ctl(std::vector<std::string> args) {
        System system;
        system.readClipboard = [this](std::string& error) -> std::optional<std::string> {
            if (clipboard.empty()) {
                error = "no clipboard here";
                return std::nullopt;
            }
            std::string text = clipboard.front();
            if (clipboard.size() > 1) clipboard.pop_front();
            return text;
        };
        system.environment = [this](const char* name) -> std::optional<std::string> {
            if (std::string(name) == "HOME") return folder.path().string();
            return std::nullopt;
        };
        system.sleep = [](std::chrono::milliseconds) {};
        std::ostringstream o, e;
        int status = runController(args, o, e, system);
        out = o.str();
        err = e.str();
        return status;
    }
    int send(std::vector<std::string> assignments) {
        assignments.insert(assignments.begin(), {"--drive-root", drive.string(), "send"});
        return ctl(assignments);
    }
    std::string record() { return zv::testing::readFile(file); }
};

TEST_F(Controller, SendWritesWholeRecordsAndBumpsTheStampOfEachCommandSent) {
    struct Step {
        std::vector<std::string> assignments;
        const char* record;
    };
    const Step steps[] = {
        {{"DirectView=1"}, ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,,0,0,,0,0,0,0,0,0"},
        {{"Du=2120"}, ",0,0,0,0,0,0,0,0,0,0,2120,0,0,0,1,0,,1,0,,0,0,0,0,0,0"},
        {{"du=2120"}, ",0,0,0,0,0,0,0,0,0,0,2120,0,0,0,1,0,,2,0,,0,0,0,0,0,0"},  // the same code again
        {{"Jahat=2", "ReportedTabN=3"}, ",0,0,0,0,0,0,0,0,0,0,2120,2,3,0,1,0,,2,1,,0,0,0,0,0,0"},
        {{"ReportedTabN=4"}, ",0,0,0,0,0,0,0,0,0,0,2120,2,4,0,1,0,,2,2,,0,0,0,0,0,0"},
        {{"Du=4", "ReportedDuTime=9"}, ",0,0,0,0,0,0,0,0,0,0,4,2,4,0,1,0,,9,2,,0,0,0,0,0,0"},  // given stamps stand
        {{"LogoAndSitePrePath=C:\\O p\\", "MoviePath=m.mp4", "TirvoTime="},
         ",0,0,0,0,0,0,0,0,0,0,4,2,4,0,1,0,m.mp4,9,2,C:\\O p\\,0,0,0,0,0,"},
        {{"--new", "XL=5"}, ",5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,0,0,,0,0,0,0,0,0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.record);
        ASSERT_EQ(send(s.assignments), 0) << err;
        EXPECT_EQ(record(), s.record);
        EXPECT_EQ(out, file.string() + ": " + s.record + "\n");
    }
    // Written through a temporary file beside it, which is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(Controller, TheBookReadsWhatSendWrites) {
    ASSERT_EQ(send({"XL=-40", "Du=2050", "LanguageN=3", "LogoAndSitePrePath=C:\\x\\", "TabNumG=7"}), 0) << err;
    auto r = link::CommandRecord::split(record());
    EXPECT_EQ(r.number(1), -40);
    EXPECT_EQ(r.number(11), 2050);
    EXPECT_EQ(r.number(16), 3);
    EXPECT_EQ(r.number(18), 1);
    EXPECT_EQ(r.text(20), "C:\\x\\");
    EXPECT_EQ(r.number(25), 7);
    EXPECT_EQ(r.text(17), "s17");  // empty: the book's placeholder
}

TEST_F(Controller, BuildsOnARecordThatAnotherControllerWrote) {
    zv::testing::writeFile(file, "\xEF\xBB\xBFhead,1,2,,,,,,,,,3,,,,,,,41,7,C:\\y\\,,,,,,,extra");
    ASSERT_EQ(send({"Du=1"}), 0) << err;
    EXPECT_EQ(record(), "head,1,2,0,0,0,0,0,0,0,0,1,0,0,0,0,0,,42,7,C:\\y\\,0,0,0,0,0,0");
    zv::testing::writeFile(file, std::string("\xFF\xFE,\0", 4));
    EXPECT_EQ(send({"Du=1"}), 1);
    EXPECT_NE(err.find("UTF-16"), std::string::npos) << err;
    EXPECT_EQ(send({"--new", "Du=1"}), 0) << err;
}

TEST_F(Controller, RefusesWhatTheBookWouldMisread) {
    ASSERT_EQ(send({"Du=4"}), 0);
    const std::string before = record();
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"Foo=1"}, "no position is named 'Foo'"},
        {{"Du"}, "'Du' is not NAME=VALUE"},
        {{"Du=abc"}, "Du: 'abc' is not a number"},
        {{"DirectView=1,2"}, "DirectView: a value holds no comma"},
        {{"LogoAndSitePrePath=a,b"}, "LogoAndSitePrePath: a value holds no comma"},
        {{"Du=1", "Nope=2"}, "no position is named 'Nope'"},  // nothing of the line is written
    };
    for (const auto& [assignments, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(send(assignments), 2);
        EXPECT_EQ(err.rfind(std::string("zorvelan-ctl: ") + message, 0), 0u) << err;
        EXPECT_EQ(record(), before);
    }
    for (const std::vector<std::string>& line :
         std::vector<std::vector<std::string>>{{}, {"jump"}, {"send"}, {"status", "Du=1"}, {"--interval", "5", "status"}})
        EXPECT_EQ(ctl(line), 2) << (line.empty() ? "" : line[0]);
}

TEST_F(Controller, StatusNamesTheSeventyValuesThenThePrompt) {
    const fs::path clip = folder.path() / "clip.txt";
    zv::testing::writeFile(clip, kLine);
    ASSERT_EQ(ctl({"status", "--clipboard-file", clip.string()}), 0) << err;
    std::istringstream lines(out);
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 71u);
    EXPECT_EQ(rows[0], " 1  ReplyBackJahatTime   0");
    EXPECT_EQ(rows[2], " 3  TabNum               3");
    EXPECT_EQ(rows[8], " 9  DisplayWidth         1920");
    EXPECT_EQ(rows[59], "60  CurrentFrame         -1");
    EXPECT_EQ(rows[62], "63  ReplyBackDuTime      0");
    EXPECT_EQ(rows[65], "66  TimeState            42357");
    EXPECT_EQ(rows[69], "70  ExplainType          0");
    EXPECT_EQ(rows[70], "prompt: \u067E\u0631\u0633\u0634 ");
    // The system clipboard when no file is named.
    clipboard = {kLine};
    ASSERT_EQ(ctl({"status"}), 0) << err;
    EXPECT_EQ(out.substr(0, 26), " 1  ReplyBackJahatTime   0");
}

TEST_F(Controller, StatusSaysWhenThereIsNoLine) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "the clipboard is empty"},
        {"hello", "no status line"},
        {kLine.substr(0, kLine.size() - 1), "no status line"},          // no closing blank
        {" 1 2 3 [x] ", "no status line"},                               // too few values
        {std::string(" 1.5") + kLine.substr(2), "no status line"},       // not whole
    };
    const fs::path clip = folder.path() / "clip.txt";
    for (const auto& [text, message] : cases) {
        zv::testing::writeFile(clip, text);
        EXPECT_EQ(ctl({"status", "--clipboard-file", clip.string()}), 1);
        EXPECT_NE(err.find(message), std::string::npos) << err;
    }
    EXPECT_EQ(ctl({"status", "--clipboard-file", (folder.path() / "none").string()}), 1);
    EXPECT_EQ(ctl({"status"}), 1);
    EXPECT_EQ(err, "zorvelan-ctl: no clipboard here\n");
}

TEST_F(Controller, WatchPrintsEachChange) {
    std::string later = kLine;
    later.replace(later.find(" 42357 "), 7, " 42457 ");
    clipboard = {"", kLine, kLine, later};
    ASSERT_EQ(ctl({"status", "--watch", "--count", "3"}), 0) << err;
    EXPECT_EQ(out.find("(the clipboard is empty: no status line yet)\n\n 1  ReplyBackJahatTime"), 0u) << out;
    EXPECT_NE(out.find("66  TimeState            42357"), std::string::npos);
    EXPECT_NE(out.find("66  TimeState            42457"), std::string::npos);
}

TEST_F(Controller, HelpShowsEveryCommandWithAnExample) {
    ASSERT_EQ(ctl({"--help"}), 0);
    for (const char* text : {"zorvelan-ctl send DirectView=1", "zorvelan-ctl send Du=1", "Du=2120",
                             "zorvelan-ctl send Jahat=2 ReportedTabN=3", "zorvelan-ctl status", "--watch",
                             "--clipboard-file", "--drive-root", "--new", "ReportedJahatTime", "LogoAndSitePrePath",
                             "TirvoTime"})
        EXPECT_NE(out.find(text), std::string::npos) << text;
    EXPECT_EQ(ctl({"help"}), 0);
}

TEST_F(Controller, TheDriveRootDefaultsToTheBooksOne) {
    ASSERT_EQ(ctl({"send", "Du=1"}), 0) << err;
    EXPECT_TRUE(fs::is_regular_file(folder.path() / ".local/share/zorvelan/drive-c/TempXelt/CallVornapix.txt"));
}

}  // namespace
}  // namespace zv::ctl
