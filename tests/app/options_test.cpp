/*
 * Feeds argument lists to parseCommandLine and checks the three things it returns: the options, an
 * exit code and a message. An unset exit code means the options were accepted; a set one means the
 * program is to stop, with 0 after --help and --version and 2 after a refusal, and the message
 * holds the text to show. The tests call it through parse, which puts the program name in front,
 * so their lists hold the arguments alone.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zv::app {
namespace {

// Takes the list by value so that the program name can go in as argv[0]. Unlike the argv of main,
// this array has no null pointer after its last entry, so the parser must go by the count.
ParsedCommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zorvelan");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(Options, EveryOptionIsKept) {
    // These options fit in one list because they suit each other: --frame needs --preview,
    // --clipboard-file needs --headless, and --right and --poll-ms need the desktop edition.
    auto p = parse(
        {"--edition", "desktop",          "--platform", "i",          "--headless", "--ticks",
         "7",         "--screen",         "800x480",    "--window",   "640x400",    "--screenshot",
         "s.png",     "--script",         "in.txt",     "--data-dir", "d",          "--drive-root",
         "c",         "--clipboard-file", "clip.txt",   "--right",    "--content",  "assets",
         "--preview", "page0_1_D",        "--frame",    "2",          "--poll-ms",  "250"});
    // Parsed by itself because --design-aid and --preview exclude each other.
    auto aid = parse({"--design-aid", "page0_1_3_M"});
    ASSERT_FALSE(aid.exitCode) << aid.message;
    EXPECT_EQ(aid.options.designAid, "page0_1_3_M");
    ASSERT_FALSE(p.exitCode) << p.message;
    const Options& o = p.options;
    EXPECT_EQ(o.edition, Edition::Desktop);
    EXPECT_EQ(o.platform, 'i');
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.ticks, 7);
    ASSERT_TRUE(o.screen);
    EXPECT_EQ(o.screen->width, 800);
    EXPECT_EQ(o.window->height, 400);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.script, "in.txt");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.driveRoot, "c");
    EXPECT_EQ(o.clipboardFile, "clip.txt");
    EXPECT_TRUE(o.right);
    EXPECT_EQ(o.contentDir, "assets");
    EXPECT_EQ(o.preview, "page0_1_D");
    EXPECT_EQ(o.previewFrame, 2);
    EXPECT_EQ(o.pollMs, 250);

    auto defaults = parse({});
    EXPECT_EQ(defaults.options.edition, Edition::Phone);
    EXPECT_FALSE(defaults.options.headless);
    EXPECT_FALSE(defaults.options.ticks);
    EXPECT_FALSE(defaults.options.screen);
    // The phone edition carries this value too, though it refuses --poll-ms on the command line.
    EXPECT_EQ(defaults.options.pollMs, 100);
}

// Every message is the book's own: none of the parser's wording reaches the user.
TEST(Options, BadCommandLinesStopWithOneLineAndStatusTwo) {
    struct Case {
        // A value may begin with a dash: -1 after --ticks is read as a number out of range, not as
        // an unknown option. After a bare -- even --headless counts as a plain word and is
        // refused.
        std::vector<const char*> args;
        // A size is judged by shape and then by range: 640 has no x and is no size, while 0x480 is
        // one, with a width of 0, and fails on the limit of 1 to 16384. The misspelt --tick=3 is
        // named without its value and not taken as short for --ticks.
        const char* message;
    } cases[] = {
        {{"--edition", "tablet"}, "--edition: 'tablet' is neither phone nor desktop"},
        {{"--platform", "w"}, "--platform: 'w' is neither a nor i"},
        {{"--ticks", "-1"}, "--ticks: -1 is out of range (0 to 100000000)"},
        {{"--ticks", "99999999999999999999"},
         "--ticks: 99999999999999999999 is out of range (0 to 100000000)"},
        {{"--ticks", "many"}, "--ticks: 'many' is not a whole number"},
        {{"--ticks", "2.5"}, "--ticks: '2.5' is not a whole number"},
        {{"--preview", "p", "--frame", "0"}, "--frame: 0 is out of range (1 to 100000000)"},
        {{"--frame", "3"}, "--frame goes with --preview"},
        {{"--edition", "desktop", "--poll-ms", "0"}, "--poll-ms: 0 is out of range (1 to 100000000)"},
        {{"--edition", "desktop", "--poll-ms", "0.5"}, "--poll-ms: '0.5' is not a whole number"},
        {{"--design-aid", "p", "--frame", "3"}, "--frame goes with --preview"},
        {{"--design-aid", "p", "--preview", "p"}, "--preview and --design-aid: give one of them"},
        {{"--design-aid", ""}, "--design-aid: the value is empty"},
        {{"--window", "640"}, "--window: '640' is not WIDTHxHEIGHT in whole pixels"},
        {{"--window", "0x480"}, "--window: '0x480': each side is from 1 to 16384 pixels"},
        {{"--screen", "12x-3"}, "--screen: '12x-3': each side is from 1 to 16384 pixels"},
        {{"--screen", "99999x10"}, "--screen: '99999x10': each side is from 1 to 16384 pixels"},
        {{"--screenshot", "shot.jpg"}, "--screenshot: 'shot.jpg' does not end in .png (screenshots are PNG)"},
        {{"--preview", ""}, "--preview: the value is empty"},
        {{"--script", ""}, "--script: the value is empty"},
        // What the parser refuses, in the book's words.
        {{"--unknown"}, "there is no option '--unknown' (zorvelan --help lists the options)"},
        {{"-x"}, "there is no option '-x' (zorvelan --help lists the options)"},
        {{"--headless", "--tick=3"}, "there is no option '--tick' (zorvelan --help lists the options)"},
        {{"stray"}, "'stray' is not an option (zorvelan --help lists the options)"},
        {{"--ticks", "1", "2"}, "'2' is not an option (zorvelan --help lists the options)"},
        {{"--", "--headless"}, "'--headless' is not an option (zorvelan --help lists the options)"},
        {{"-"}, "'-' is not an option (zorvelan --help lists the options)"},
        {{"--ticks"}, "--ticks needs a value"},
        {{"--headless", "--edition"}, "--edition needs a value"},
        {{"--ticks="}, "--ticks: the value is empty"},
        {{"--ticks", "1", "--ticks", "2"}, "--ticks is given twice; give it once"},
        {{"--edition=phone", "--edition", "desktop"}, "--edition is given twice; give it once"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--right=0", "--edition", "desktop"}, "--right takes no value"},
        // Options that would change nothing in the set-up asked for.
        {{"--clipboard-file", "clip.txt"}, "--clipboard-file goes with --headless (a window uses the system clipboard)"},
        {{"--edition", "desktop", "--clipboard-file", "clip.txt"},
         "--clipboard-file goes with --headless (a window uses the system clipboard)"},
        {{"--headless", "--poll-ms", "5"}, "--poll-ms goes with --edition desktop (the phone edition polls nothing)"},
        {{"--right"}, "--right goes with --edition desktop (the phone edition polls nothing)"},
        {{"--edition", "phone", "--right", "--headless"},
         "--right goes with --edition desktop (the phone edition polls nothing)"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const char* a : c.args) line += std::string(line.empty() ? "" : " ") + a;
        SCOPED_TRACE(line);
        auto p = parse(c.args);
        ASSERT_TRUE(p.exitCode);
        EXPECT_EQ(*p.exitCode, 2);
        EXPECT_EQ(p.message, std::string("zorvelan: ") + c.message);
    }
    // Near neighbours of refused lines: the .png ending matches in capitals too, and the name may
    // hold a blank.
    EXPECT_FALSE(parse({"--screenshot", "Shot One.PNG"}).exitCode);
    // A flag may be repeated, whereas --ticks or --edition may not; --right and --poll-ms=5 pass
    // here as the edition is desktop.
    EXPECT_FALSE(parse({"--headless", "--headless", "--edition=desktop", "--right", "--poll-ms=5"}).exitCode);
    EXPECT_FALSE(parse({"--headless", "--clipboard-file", "clip.txt"}).exitCode);
}

TEST(Options, HelpNamesEveryOptionAndTheDefaultsThatAreNotObvious) {
    auto help = parse({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The list is kept by hand, so a new option has to be added here to be covered. The size for
    // --headless, the data folder and kKeysAndStatuses must appear in the help letter for letter.
    for (const char* text : {"--edition", "--platform", "--headless", "--ticks", "--screen", "--window",
                             "--screenshot", "--script", "--data-dir", "--drive-root", "--clipboard-file",
                             "--right", "--poll-ms", "--content", "--preview", "--frame", "--design-aid", "--log-failures", "--version",
                             "--headless: 1230x795)", "$XDG_DATA_HOME/zorvelan, or ~/.local/share/zorvelan",
                             "share/zorvelan", kKeysAndStatuses})
        EXPECT_NE(help.message.find(text), std::string::npos) << text;
    auto version = parse({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // With start position 0, rfind can match at the front alone, so this tests how the message
    // begins and leaves the version itself open.
    EXPECT_EQ(version.message.rfind("zorvelan ", 0), 0u) << version.message;
}

}  // namespace
}  // namespace zv::app
