#include "app/input_script.hpp"

#include <gtest/gtest.h>

#include "stage/key_codes.hpp"

namespace zv::app {
namespace {

using Kind = ScriptCommand::Kind;

TEST(InputScript, ReadsEveryCommandInTickOrderKeepingFileOrderWithinATick) {
    auto parsed = parseScript(
        "# a comment\n"
        "\n"
        "at 5 screenshot  out dir/shot one.png \r\n"
        "   # indented comment\n"
        "at 2 click demoButton\n"
        "at 2 click 10.5 -3\n"
        "at 2 key left\n"
        "at 9 quit\n",
        "s.txt");
    ASSERT_TRUE(parsed.script) << parsed.error;
    const auto& c = parsed.script->commands;
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].kind, Kind::ClickName);
    EXPECT_EQ(c[0].name, "demoButton");
    EXPECT_EQ(c[0].line, 5);
    EXPECT_EQ(c[1].kind, Kind::ClickPoint);
    EXPECT_EQ(c[1].x, 10.5);
    EXPECT_EQ(c[1].y, -3);
    EXPECT_EQ(c[2].kind, Kind::Key);
    EXPECT_EQ(c[2].keyCode, stage::keys::Left);
    EXPECT_EQ(c[3].kind, Kind::Screenshot);
    EXPECT_EQ(c[3].tick, 5);
    EXPECT_EQ(c[3].name, "out dir/shot one.png");
    EXPECT_EQ(c[4].kind, Kind::Quit);
    EXPECT_EQ(parsed.script->lastTick(), 9);
}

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
        {"at 1 jump", "unknown command 'jump' (click, key, screenshot or quit)"},
        {"at 1 click", "click takes an object's name, or X and Y in window pixels"},
        {"at 1 click 10 y", "click takes an object's name, or X and Y in window pixels"},
        {"at 1 click 1 2 3", "click takes an object's name, or X and Y in window pixels"},
        {"at 1 click nan 2", "click takes an object's name, or X and Y in window pixels"},
        {"at 1 key space", "key takes one of left, right, up, down"},
        {"at 1 key", "key takes one of left, right, up, down"},
        {"at 1 screenshot", "screenshot takes a file name"},
        {"at 1 quit now", "quit takes nothing after it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto parsed = parseScript(std::string("at 1 quit\n# fine\n") + c.line + "\n", "run.txt");
        EXPECT_FALSE(parsed.script);
        EXPECT_EQ(parsed.error, std::string("run.txt:3: ") + c.error);
    }
}

TEST(InputScript, MissingFileIsOneClearLine) {
    auto parsed = loadScript("/nonexistent/script.txt");
    EXPECT_FALSE(parsed.script);
    EXPECT_EQ(parsed.error, "/nonexistent/script.txt: no such script file");
}

}  // namespace
}  // namespace zv::app
