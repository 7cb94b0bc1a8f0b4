/*
 * Checks what parseScript makes of script text and what loadScript answers for a path. Either
 * hands back a script that may be unset beside an error string, so a test that expects success
 * asserts on the script before it reads the commands, and one that expects a refusal compares the
 * message word for word. The name passed to parseScript opens its messages, followed by a line
 * number. The last test leaves the text aside and covers paths that are no regular file.
 */
#include "app/input_script.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "stage/key_codes.hpp"

namespace zv::app {
namespace {

using Kind = ScriptCommand::Kind;

// The ticks stand in the file as 5, 2, 2, 2, 9, 7 and are expected as 2, 2, 2, 5, 7, 9. The three
// commands at tick 2 must keep their order, so a sort that is not stable could break this.
TEST(InputScript, ReadsEveryCommandInTickOrderKeepingFileOrderWithinATick) {
    auto parsed = parseScript(
        "# a comment\n"
        "\n"
        "at 5 screenshot  out dir/shot one.png \r\n"
        "   # indented comment\n"
        "at 2 click demoButton\n"
        "at 2 click 10.5 -3\n"
        "at 2 key left\n"
        "at 9 quit\n"
        "at 7 drag p1 30 -50.5\n",
        "s.txt");
    ASSERT_TRUE(parsed.script) << parsed.error;
    const auto& c = parsed.script->commands;
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].kind, Kind::ClickName);
    EXPECT_EQ(c[0].name, "demoButton");
    // Skipped lines still count: demoButton stands on the fifth line of the text, after two
    // comments, a blank line and the screenshot.
    EXPECT_EQ(c[0].line, 5);
    EXPECT_EQ(c[1].kind, Kind::ClickPoint);
    EXPECT_EQ(c[1].x, 10.5);
    EXPECT_EQ(c[1].y, -3);
    EXPECT_EQ(c[2].kind, Kind::Key);
    EXPECT_EQ(c[2].keyCode, stage::keys::Left);
    EXPECT_EQ(c[3].kind, Kind::Screenshot);
    EXPECT_EQ(c[3].tick, 5);
    EXPECT_EQ(c[3].name, "out dir/shot one.png");
    EXPECT_EQ(c[4].kind, Kind::Drag);
    EXPECT_EQ(c[4].name, "p1");
    EXPECT_EQ(c[4].x, 30);
    EXPECT_EQ(c[4].y, -50.5);
    EXPECT_EQ(c[5].kind, Kind::Quit);
    // The quit at tick 9 is the last command, yet the drag begun at 7 runs past it, so the result
    // cannot simply be the tick of the last entry.
    EXPECT_EQ(parsed.script->lastTick(), 12);  // the drag's release: 7 + 4 moves + 1
}

// A tick too large for 64 bits is refused like a word that is no number, and nan and inf are
// refused as coordinates although strtod and its kin accept them.
TEST(InputScript, BadLinesAreNamedByFileAndLine) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"click demoButton", "expected 'at TICK COMMAND'"},
        {"at 3", "expected 'at TICK COMMAND'"},
        {"at x click a", "'x' is not a tick (a whole number from 1)"},
        {"at 0 quit", "'0' is not a tick (a whole number from 1)"},
        {"at -2 quit", "'-2' is not a tick (a whole number from 1)"},
        {"at 1.5 quit", "'1.5' is not a tick (a whole number from 1)"},
        {"at 99999999999999999999 quit",
         "'99999999999999999999' is not a tick (a whole number from 1)"},
        {"at 1 jump", "unknown command 'jump' (click, point, drag, key, screenshot or quit)"},
        {"at 1 drag p1 30", "drag takes an object's name, then DX and DY in window pixels"},
        {"at 1 drag 30 -50", "drag takes an object's name, then DX and DY in window pixels"},
        {"at 1 drag p1 30 inf", "drag takes an object's name, then DX and DY in window pixels"},
        {"at 1 click", "click takes an object's name, or X and Y in window pixels"},
        {"at 1 click 10 y", "click takes an object's name, or X and Y in window pixels"},
        {"at 1 click 1 2 3", "click takes an object's name, or X and Y in window pixels"},
        {"at 1 click nan 2", "click takes an object's name, or X and Y in window pixels"},
        {"at 1 point", "point takes an object's name, or X and Y in window pixels"},
        {"at 1 key space", "key takes one of left, right, up, down"},
        {"at 1 key", "key takes one of left, right, up, down"},
        {"at 1 screenshot", "screenshot takes a file name"},
        {"at 1 screenshot # a comment", "screenshot takes a file name"},
        {"at 1 screenshot shot.jpg", "screenshot: 'shot.jpg' does not end in .png (screenshots are PNG)"},
        // A # after a blank begins a comment, in a file name too.
        {"at 1 screenshot shot #2.png", "screenshot: 'shot' does not end in .png (screenshots are PNG)"},
        {"at 1 quit now", "quit takes nothing after it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto parsed = parseScript(std::string("at 1 quit\n# fine\n") + c.line + "\n", "run.txt");
        EXPECT_FALSE(parsed.script);
        EXPECT_EQ(parsed.error, std::string("run.txt:3: ") + c.error);
    }
}

// A # opens a comment after a space or a tab, and what is left loses its trailing blanks: the
// first name ends at b_NextPage, without the six blanks behind it.
TEST(InputScript, TrailingCommentsAreDropped) {
    struct Case {
        const char* line;
        Kind kind;
        const char* name;
    } cases[] = {
        {"at 1 click b_NextPage      # the centre of the object", Kind::ClickName, "b_NextPage"},
        {"at 1 click 640 410\t# a point", Kind::ClickPoint, ""},
        {"at 1 point page0_1_3_B # no press", Kind::PointName, "page0_1_3_B"},
        {"at 1 point 640 410", Kind::PointPoint, ""},
        {"at 1 key left # or right", Kind::Key, ""},
        {"at 1 screenshot out dir/shot one.png   # the frame now shown", Kind::Screenshot,
         "out dir/shot one.png"},
        {"at 1 screenshot shot#2.png", Kind::Screenshot, "shot#2.png"},  // inside a word: kept
        {"at 1 quit #", Kind::Quit, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto parsed = parseScript(std::string(c.line) + "\n", "s.txt");
        ASSERT_TRUE(parsed.script) << parsed.error;
        ASSERT_EQ(parsed.script->commands.size(), 1u);
        EXPECT_EQ(parsed.script->commands[0].kind, c.kind);
        EXPECT_EQ(parsed.script->commands[0].name, c.name);
    }
}

// Found by fuzzing: a carriage return before a screenshot's name became part of it,
// and the message that named the name broke its line.
TEST(InputScript, CarriageReturnsAreBlanksAndNoFileNameHoldsAControlCharacter) {
    const std::string fixture =
        std::string(ZV_FIXTURES) + "/input_script/screenshot-name-after-carriage-return.txt";
    EXPECT_EQ(loadScript(fixture).error,
              fixture + ":1: screenshot: 'c' does not end in .png (screenshots are PNG)");

    auto lineEndedTwice = parseScript("at 1 screenshot shot.png\r\r\n", "s.txt");
    ASSERT_TRUE(lineEndedTwice.script) << lineEndedTwice.error;
    EXPECT_EQ(lineEndedTwice.script->commands.at(0).name, "shot.png");
    // Blanks are trimmed from the ends of a name, but a carriage return inside it is refused. 0x7F
    // is listed because a check for bytes below 0x20 alone would miss it.
    for (const char* name : {"a\rb.png", "a\x1B[2Jb.png", "a\x7F.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(parseScript(std::string("at 1 screenshot ") + name + "\n", "s.txt").error,
                  "s.txt:1: screenshot: the file name holds a control character");
    }
}

TEST(InputScript, TextThatIsNoPlainTextIsNamedForWhatItIs) {
    struct Case {
        // A std::string, since two of the texts hold NUL bytes that would end a C string early;
        // the UTF-16 case passes the length 4 for that reason. The byte-order mark is a literal of
        // its own because a hex escape takes in the hex digits that follow it, and the a of "at"
        // is one.
        std::string text;
        const char* error;
    } cases[] = {
        {"\xEF\xBB\xBF" "at 1 quit\n", "s.txt:1: the script begins with a byte-order mark; save it as UTF-8 without one"},
        {"\xFF\xFE" + std::string("a\0t\0", 4), "s.txt:1: the script is UTF-16 text; save it as UTF-8"},
        {"at 1 key left\nat 2 quit" + std::string(1, '\0') + "\n", "s.txt:2: a NUL byte; a script is plain text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        auto parsed = parseScript(c.text, "s.txt");
        EXPECT_FALSE(parsed.script);
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(InputScript, AFileThatIsNoScriptFileIsNamedForWhatItIs) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("zv-script-" + std::to_string(getpid()));
    // Process ids are reused, and mkfifo fails if a pipe left by an earlier run is still there.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string fifo = (dir / "pipe").string();
    // Opening a pipe that has no writer normally blocks, so loadScript has to learn the kind of
    // file before a plain open for reading, or this test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, error;
    } cases[] = {
        {"/nonexistent/script.txt", "no such script file"},
        {dir.string(), "is a folder; a script is a text file"},
        {fifo, "is a pipe (FIFO); a script is a regular text file"},
        {"/dev/null", "is a device; a script is a regular text file"},
    };
    for (const auto& c : cases) {
        auto parsed = loadScript(c.path);
        EXPECT_FALSE(parsed.script);
        EXPECT_EQ(parsed.error, c.path + ": " + c.error);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zv::app
