#include "app/options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zv::app {
namespace {

ParsedCommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zorvelan");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(Options, EveryOptionIsKept) {
    auto p = parse(
        {"--edition", "desktop",          "--platform", "i",          "--headless", "--ticks",
         "7",         "--screen",         "800x480",    "--window",   "640x400",    "--screenshot",
         "s.png",     "--script",         "in.txt",     "--data-dir", "d",          "--drive-root",
         "c",         "--clipboard-file", "clip.txt",   "--right",    "--content",  "assets"});
    ASSERT_FALSE(p.exitCode) << p.message;
    const Options& o = p.options;
    EXPECT_EQ(o.edition, Edition::Desktop);
    EXPECT_EQ(o.platform, 'i');
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.ticks, 7);
    ASSERT_TRUE(o.screen);
    EXPECT_EQ(o.screen->width, 800);
    EXPECT_EQ(o.window.height, 400);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.script, "in.txt");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.driveRoot, "c");
    EXPECT_EQ(o.clipboardFile, "clip.txt");
    EXPECT_TRUE(o.right);
    EXPECT_EQ(o.contentDir, "assets");

    auto defaults = parse({});
    EXPECT_EQ(defaults.options.edition, Edition::Phone);
    EXPECT_FALSE(defaults.options.headless);
    EXPECT_FALSE(defaults.options.ticks);
    EXPECT_FALSE(defaults.options.screen);
}

TEST(Options, BadCommandLinesStopWithOneLineAndStatusTwo) {
    std::vector<std::vector<const char*>> bad = {
        {"--edition", "tablet"},
        {"--platform", "w"},
        {"--ticks", "-1"},
        {"--ticks", "many"},
        {"--window", "640"},
        {"--window", "0x480"},
        {"--screen", "12x-3"},
        {"--screen", "99999x10"},
        {"--unknown"},
        {"--ticks"},
        {"stray"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0]);
        auto p = parse(args);
        ASSERT_TRUE(p.exitCode);
        EXPECT_EQ(*p.exitCode, 2);
        EXPECT_EQ(p.message.rfind("zorvelan: ", 0), 0u) << p.message;
        EXPECT_EQ(p.message.find('\n'), std::string::npos) << p.message;
    }
    auto help = parse({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* name : {"--edition", "--script", "--clipboard-file", "--content"})
        EXPECT_NE(help.message.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace zv::app
