/*
 * Runs the controller's command line in process and checks its exit status, its two outputs and
 * the record it writes. The fixture hands runController a clipboard, a sleep and a clock of the
 * test's own, so a wait takes no real time and a test can change the status line in the middle of
 * one. The record lies in a temporary drive folder that lasts for one test, so each send builds on
 * what the one before it left there.
 */
#include "ctl/controller.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <filesystem>
#include <sstream>

#include "link/status_positions.hpp"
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
    // Declared first, because drive and file are built from it.
    zv::testing::TempFolder folder;
    fs::path drive = folder.path() / "drive";
    // The fixture makes neither folder of this path; the first send has to.
    fs::path file = drive / "TempXelt" / "CallVornapix.txt";
    std::deque<std::string> clipboard;  // what each read of the system clipboard gives
    std::string out, err;
    // 2026-01-01: the clock's stamps start from 0 here, so a file's stamp counts on by one.
    std::chrono::system_clock::time_point now{std::chrono::seconds(1767225600)};
    // The sum of the sleeps asked for over all runs of one test; ctl does not reset it.
    std::chrono::milliseconds slept{0};
    // Runs at each sleep, after it is counted: the place where a test plays the book's part while
    // the controller waits.
    std::function<void()> onSleep;

    int ctl(std::vector<std::string> args) {
        System system;
        system.readClipboard = [this](std::string& error) -> std::optional<std::string> {
            // An empty deque is a clipboard that cannot be read; one that holds an empty string is
            // a clipboard without text.
            if (clipboard.empty()) {
                error = "no clipboard here";
                return std::nullopt;
            }
            std::string text = clipboard.front();
            // The last text stays for further reads: {a, b} gives a, b, b and so on.
            if (clipboard.size() > 1) clipboard.pop_front();
            return text;
        };
        system.sleep = [this](std::chrono::milliseconds d) {
            slept += d;
            if (onSleep) onSleep();
        };
        system.now = [this] { return now; };
        std::ostringstream o, e;
        int status = runController(args, o, e, system);
        // Replaced on each run, so a test has to look at out and err before the next ctl or send.
        out = o.str();
        err = e.str();
        return status;
    }
    int send(std::vector<std::string> assignments) {
        // The options go before the command word: {"Du=1"} becomes --drive-root, the folder, send,
        // Du=1. No clipboard file is named, so unless the test fills the clipboard there is no
        // echo to go by.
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
    // Positions count from 0, the empty head: 11 is Du, 18 its stamp, 19 the stamp of Jahat and
    // ReportedTabN. The steps share one file. Du=2120 takes position 18 from 0 to 1, and the same
    // again, named in lower case, takes it to 2. Jahat=2 with ReportedTabN=3 then leaves 18 alone
    // and takes 19 from 0 to 1, one step for the two assignments.
    const Step steps[] = {
        {{"DirectView=1"}, ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,,0,0,,0,0,0,0,0,0"},
        {{"Du=2120"}, ",0,0,0,0,0,0,0,0,0,0,2120,0,0,0,1,0,,1,0,,0,0,0,0,0,0"},
        {{"du=2120"}, ",0,0,0,0,0,0,0,0,0,0,2120,0,0,0,1,0,,2,0,,0,0,0,0,0,0"},  // the same code again
        {{"Jahat=2", "ReportedTabN=3"}, ",0,0,0,0,0,0,0,0,0,0,2120,2,3,0,1,0,,2,1,,0,0,0,0,0,0"},
        {{"ReportedTabN=4"}, ",0,0,0,0,0,0,0,0,0,0,2120,2,4,0,1,0,,2,2,,0,0,0,0,0,0"},
        {{"Du=4", "ReportedDuTime=9"}, ",0,0,0,0,0,0,0,0,0,0,4,2,4,0,1,0,,9,2,,0,0,0,0,0,0"},  // given stamps stand
        {{"LogoAndSitePrePath=C:\\O p\\", "MoviePath=m.mp4", "TirvoTime="},
         ",0,0,0,0,0,0,0,0,0,0,4,2,4,0,1,0,m.mp4,9,2,C:\\O p\\,0,0,0,0,0,"},
        // Fresh, but for the stamps last sent: a stamp back at 0 would run its command again.
        {{"--new", "XL=5"}, ",5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,9,2,,0,0,0,0,0,0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.record);
        // Stops at the first send that fails, since each later record depends on it.
        ASSERT_EQ(send(s.assignments), 0) << err;
        EXPECT_EQ(record(), s.record);
        EXPECT_EQ(out, file.string() + ": " + s.record + "\n");
    }
    // Written through a temporary file beside it, which is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(Controller, TheBookReadsWhatSendWrites) {
    ASSERT_EQ(send({"XL=-40", "Du=2050", "LanguageN=3", "LogoAndSitePrePath=C:\\x\\", "TabNumG=7"}), 0) << err;
    // Read back with the parser of the link code, not by comparing text. Position 18 is 1 because
    // Du=2050 was sent where no file was before.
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
    // Begins with a UTF-8 byte-order mark, leaves numbers empty and has one field beyond position
    // 26. The mark and the extra field go, empty numbers become 0, and the empty text at 17 stays
    // empty. Head, path and the other stamp are kept, while position 18 goes from 41 to 42 for the
    // Du sent.
    zv::testing::writeFile(file, "\xEF\xBB\xBFhead,1,2,,,,,,,,,3,,,,,,,41,7,C:\\y\\,,,,,,,extra");
    ASSERT_EQ(send({"Du=1"}), 0) << err;
    EXPECT_EQ(record(), "head,1,2,0,0,0,0,0,0,0,0,1,0,0,0,0,0,,42,7,C:\\y\\,0,0,0,0,0,0");
    EXPECT_EQ(err, "");
}

TEST_F(Controller, AFileThatHoldsNoRecordIsNotCopied) {
    // The first text is given its length, 4, because a plain literal would end at its zero byte.
    const std::pair<std::string, const char*> cases[] = {
        {std::string("\xFF\xFE,\0", 4), "control bytes"},                        // UTF-16
        {",1,2,3,4,5,6,7,8,9,10,eleven,,,,,,,41", "its Du is 'eleven', not a number"},
        {std::string(70000, '7'), "larger than the book reads"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(why);
        zv::testing::writeFile(file, text);
        // Such a file is reported but does not stop the send, so the status is 0. Nothing is
        // carried over from it: the 41 at position 18 of the second text is 0 in the new record.
        ASSERT_EQ(send({"XL=3"}), 0) << err;
        EXPECT_EQ(record(), ",3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,0,0,,0,0,0,0,0,0");
        EXPECT_NE(err.find(why), std::string::npos) << err;
        EXPECT_NE(err.find("the new record starts empty"), std::string::npos) << err;
    }
}

TEST_F(Controller, StampsStepPastTheBooksEchoOrElseComeFromTheClock) {
    using std::chrono::system_clock;
    const auto base = system_clock::time_point(std::chrono::seconds(1767225600));
    struct Case {
        const char* name;
        long long inFile;
        std::optional<long long> echo;
        system_clock::time_point now;
        long long stamp;
    };
    // With an echo, the stamp is one past the larger of file and echo: 4 and 2 give 5, 0 and 9
    // give 10. Without one it is the tenths of a second since base, so 100 s give 1000, unless the
    // file already holds 1000, which gives 1001. The largest stamp is the largest signed 32-bit
    // number, after which the count starts again at 1.
    const Case cases[] = {
        {"past the file", 4, 2, base, 5},
        {"past the echo: the file was emptied", 0, 9, base, 10},
        {"the book started again", 6, 0, base, 7},
        {"no echo: the clock's tenths", 0, std::nullopt, base + std::chrono::seconds(100), 1000},
        {"no echo, sent fast: past the file", 1000, std::nullopt, base + std::chrono::seconds(100), 1001},
        {"past the largest stamp", 2147483647, 3, base, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(nextStamp(c.inFile, c.echo, c.now), c.stamp) << c.name;

    // send --new after a stamp the book ran: the new stamp is past the book's echo.
    const fs::path clip = folder.path() / "clip.txt";
    std::string line = kLine;
    // The value after 654 is number 63, ReplyBackDuTime, the echo that a send of Du waits for. The
    // blanks and the neighbour in the pattern keep the replacement from hitting another 0.
    line.replace(line.find(" 654 0 "), 7, " 654 1 ");  // the book ran movement stamp 1
    zv::testing::writeFile(clip, line);
    onSleep = [&] {  // the book takes the record
        std::string taken = line;
        taken.replace(taken.find(" 654 1 "), 7, " 654 2 ");
        zv::testing::writeFile(clip, taken);
    };
    ASSERT_EQ(ctl({"--drive-root", drive.string(), "--clipboard-file", clip.string(), "send", "--new",
                   "DirectView=1", "Du=4"}),
              0)
        << err;
    // No record file existed and the clock stands at 0, so without the echo this would be 1, a
    // stamp the book has already run.
    EXPECT_EQ(link::CommandRecord::split(record()).number(18), 2);
    EXPECT_NE(out.find("taken: the book echoes the movement stamp 2"), std::string::npos) << out;
}

TEST_F(Controller, SaysWhenTheBookDoesNotTakeTheCommand) {
    const fs::path clip = folder.path() / "clip.txt";
    zv::testing::writeFile(clip, kLine);
    // A book that goes on writing its line, but never echoes the stamp.
    long long clock = 0;
    // Each sleep changes only value 66, TimeState, to 1, 2 and so on, while the echo stays 0. The
    // moving line is what separates this message from the one below, where nothing changes.
    onSleep = [&] {
        std::string later = kLine;
        later.replace(later.find(" 42357 "), 7, " " + std::to_string(++clock) + " ");
        zv::testing::writeFile(clip, later);
    };
    EXPECT_EQ(ctl({"--drive-root", drive.string(), "--clipboard-file=" + clip.string(), "send", "--wait=400",
                   "Du=2"}),
              1);
    EXPECT_NE(err.find("zorvelan-ctl: the book has not taken the command within 400 ms (its movement echo is 0, "
                       "not 1)"),
              std::string::npos)
        << err;
    // The fixture's clock stands still, and the sleeps asked for add up to the given wait exactly.
    EXPECT_EQ(slept, std::chrono::milliseconds(400));
    // A line that never changes: no book writes it, or its page is held.
    onSleep = {};
    zv::testing::writeFile(clip, kLine);
    // No --wait is given here, so the 3000 ms in the message is the default.
    EXPECT_EQ(ctl({"--drive-root", drive.string(), "--clipboard-file", clip.string(), "send", "Du=2"}), 1);
    EXPECT_NE(err.find("the status line did not change within 3000 ms: the book is not running, or its page is held"),
              std::string::npos)
        << err;
    EXPECT_EQ(link::CommandRecord::split(record()).number(11), 2);  // written all the same
    // Not waited for: --wait 0, or a record without a command.
    EXPECT_EQ(ctl({"--drive-root", drive.string(), "--clipboard-file", clip.string(), "send", "--wait", "0", "Du=2"}),
              0);
    EXPECT_EQ(ctl({"--drive-root", drive.string(), "--clipboard-file", clip.string(), "send", "XL=1"}), 0);
}

TEST_F(Controller, RefusesWhatTheBookWouldMisread) {
    ASSERT_EQ(send({"Du=4"}), 0);
    // What an accepted send left; every refusal below has to leave the file just so.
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
        // Status 2 is a command line refused, as against 1 when the book or the clipboard does not
        // give what was asked.
        EXPECT_EQ(send(assignments), 2);
        // rfind with position 0 matches at the start only, so the message has to come first, right
        // after the program's name.
        EXPECT_EQ(err.rfind(std::string("zorvelan-ctl: ") + message, 0), 0u) << err;
        EXPECT_EQ(record(), before);
    }
    const std::pair<std::vector<std::string>, const char*> lines[] = {
        {{}, "no command given: send, status or help"},
        {{"jump"}, "unknown command 'jump': send, status or help"},
        {{"send"}, "NAME=VALUE is required"},
        {{"status", "Du=1"}, "Du=1"},
        {{"--interval", "5", "status"}, "--interval"},
        {{"status", "--count", "3"}, "--count requires --watch"},  // an option that would do nothing
        {{"status", "--interval=50"}, "--interval requires --watch"},
        {{"status", "--watch", "--count", "0"}, "--count"},
        {{"--drive-root", "", "send", "Du=1"}, "--drive-root: the value is empty"},
        {{"send", "--watch", "Du=1"}, "--watch"},
        {{"--drive-root", "d", "status"}, "--drive-root goes with send"},
    };
    // Whole command lines, without the options that send() puts in front, so that the place of an
    // option counts as well. The message may stand anywhere after the program's name.
    for (const auto& [line, message] : lines) {
        SCOPED_TRACE(message);
        EXPECT_EQ(ctl(line), 2);
        EXPECT_EQ(err.rfind("zorvelan-ctl: ", 0), 0u) << err;
        EXPECT_NE(err.find(message), std::string::npos) << err;
    }
    ASSERT_EQ(ctl({"--version"}), 0);
    // Only the name is compared, so a new version number does not break the test.
    EXPECT_EQ(out.rfind("zorvelan-ctl ", 0), 0u) << out;
}

TEST_F(Controller, StatusNamesTheSeventyValuesThenThePrompt) {
    const fs::path clip = folder.path() / "clip.txt";
    zv::testing::writeFile(clip, kLine);
    ASSERT_EQ(ctl({"status", "--clipboard-file", clip.string()}), 0) << err;
    std::istringstream lines(out);
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) rows.push_back(row);
    // Seventy values and the prompt. An ASSERT, since the lines below index into rows.
    ASSERT_EQ(rows.size(), 71u);
    // Rows count from 0 and values from 1, so rows[65] is value 66. The number is set right in two
    // columns and the name is padded so that the values line up.
    EXPECT_EQ(rows[0], " 1  ReplyBackJahatTime   0");
    EXPECT_EQ(rows[2], " 3  TabNum               3");
    EXPECT_EQ(rows[8], " 9  DisplayWidth         1920");
    EXPECT_EQ(rows[59], "60  CurrentFrame         -1");
    EXPECT_EQ(rows[62], "63  ReplyBackDuTime      0");
    EXPECT_EQ(rows[65], "66  TimeState            42357");
    EXPECT_EQ(rows[69], "70  ExplainType          0");
    // The text between the brackets, with its closing blank kept.
    EXPECT_EQ(rows[70], "prompt: \u067E\u0631\u0633\u0634 ");
    // The system clipboard when no file is named.
    clipboard = {kLine};
    ASSERT_EQ(ctl({"status"}), 0) << err;
    EXPECT_EQ(out.substr(0, 26), " 1  ReplyBackJahatTime   0");
}

TEST_F(Controller, StatusSaysWhenThereIsNoLine) {
    // kLine.substr(2) leaves out the first blank and the first value, so the last text is a full
    // line that begins with 1.5 in place of 0.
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
    // The deque is empty, so the read itself fails, and the error text it set comes out behind the
    // program's name.
    EXPECT_EQ(ctl({"status"}), 1);
    EXPECT_EQ(err, "zorvelan-ctl: no clipboard here\n");
}

TEST_F(Controller, WatchPrintsEachChange) {
    std::string later = kLine;
    later.replace(later.find(" 42357 "), 7, " 42457 ");
    // Four reads but three printings, as the repeated kLine prints nothing. --count therefore
    // counts printings: were it reads, the run would end before 42457 came.
    clipboard = {"", kLine, kLine, later};
    ASSERT_EQ(ctl({"status", "--watch", "--count", "3"}), 0) << err;
    // Found at 0, so the notice comes first, with a blank line before the next printing. While
    // watching, an empty clipboard is no failure, though a plain status gives 1 for it.
    EXPECT_EQ(out.find("(the clipboard is empty: no status line yet)\n\n 1  ReplyBackJahatTime"), 0u) << out;
    EXPECT_NE(out.find("66  TimeState            42357"), std::string::npos);
    EXPECT_NE(out.find("66  TimeState            42457"), std::string::npos);
}

TEST_F(Controller, HelpShowsEveryCommandWithAnExample) {
    ASSERT_EQ(ctl({"--help"}), 0);
    // Looked for piece by piece, so the wording and layout around them may change.
    for (const char* text : {"zorvelan-ctl send DirectView=1", "zorvelan-ctl send Du=1", "Du=2120",
                             "zorvelan-ctl send Jahat=2 ReportedTabN=3", "zorvelan-ctl status", "--watch",
                             "--clipboard-file", "--drive-root", "--new", "ReportedJahatTime", "LogoAndSitePrePath",
                             "TirvoTime"})
        EXPECT_NE(out.find(text), std::string::npos) << text;
    EXPECT_EQ(ctl({"help"}), 0);
}

TEST_F(Controller, TheDriveRootDefaultsToTheBooksOne) {
    // The lookup is the book's own (services::defaultDriveRoot), so the real environment.
    struct Saved {
        const char* name;
        // Nothing here means the variable was not set, which is restored by unsetenv and not by an
        // empty value. The text is copied because setenv may invalidate what getenv returned.
        std::optional<std::string> value;
    } saved[] = {{"HOME", {}}, {"XDG_DATA_HOME", {}}};
    for (auto& s : saved)
        if (const char* v = std::getenv(s.name)) s.value = v;
    // HOME leads into the test's folder, so this send, which names no drive root, does not write
    // into the home of whoever runs the tests. XDG_DATA_HOME is unset so that the path is made
    // from HOME.
    setenv("HOME", folder.path().c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    const int status = ctl({"send", "Du=1"});
    // Restored before the status is asserted, since a failing ASSERT leaves the test at once and
    // later tests would run with the changed environment.
    for (auto& s : saved) s.value ? setenv(s.name, s.value->c_str(), 1) : unsetenv(s.name);
    ASSERT_EQ(status, 0) << err;
    EXPECT_TRUE(fs::is_regular_file(folder.path() / ".local/share/zorvelan/drive-c/TempXelt/CallVornapix.txt"));
}

}  // namespace
}  // namespace zv::ctl
