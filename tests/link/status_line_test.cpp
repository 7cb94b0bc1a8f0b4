#include <gtest/gtest.h>

#include "link/status_line.hpp"
#include "link_fixture.hpp"

namespace zv::link {
namespace {

using testing::LinkFixture;
using testing::statusValues;
using Calls = services::RecordingClipboard::Call;

class StatusLine : public LinkFixture {
protected:
    // The fresh desktop page of the worked example.
    void buildExample(std::map<std::string, std::string> more = {}) {
        std::map<std::string, std::string> fields = {{"m_XLinit", "640"},  {"m_YLinit", "360"}, {"m_XRinit", "1280"},
                                                     {"m_YRinit", "360"},  {"m_XLmin", "-100"}, {"m_XLmax", "100"},
                                                     {"m_ExplainType", "0"}, {"m_Type", "L"}};
        for (auto& [k, v] : more) fields[k] = v;
        build(desktop(fields));
        stage().display().displaySize = {1920, 1080};
        clock.set(42, 357);
        start(page());
    }
    long long value(int position) { return statusValues(clipboardText()).at(position - 1); }
};

TEST_F(StatusLine, TheWorkedExampleGivesItsCharactersThenThePrompt) {
    buildExample();
    poll(page());
    const std::string numbers =
        " 0 0 3 0 0 0 0 0 1920 1080 540 740 360 360 0 0 1280 1280 360 360 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
        "0 0 0 0 0 0 0 0 0 0 0 0 0 640 360 0 1280 360 0 -1 1 654 0 0 0 42357 1 1 3 0 [";
    ASSERT_EQ(numbers.size(), 182u);
    EXPECT_EQ(clipboardText(), numbers + page().prompt + "] ");
    // Cleared first, then written; the prompt asked once.
    ASSERT_EQ(clipboard.calls().size(), 2u);
    EXPECT_EQ(clipboard.calls()[0], (Calls{Calls::Kind::Clear, {}}));
    EXPECT_EQ(page().prompts, 1);
    EXPECT_EQ(page().fieldText("m_Left"), "1");
}

TEST_F(StatusLine, ReadsItsFieldsByIntegerConversion) {
    struct Case {
        const char* field;
        const char* text;
        int position;
        long long expected;
    };
    const Case cases[] = {
        {"m_Light", "12.9", 2, 12},
        {"m_Light", "-3.7", 2, -3},
        {"m_Light", "", 2, 0},
        {"m_Light", "abc", 2, 0},
        {"m_Bulb", " 0x10\n", 53, 16},
        {"UpVr", "7", 51, 7},
        {"XBeamFDw", "-8", 35, -8},
        {"m_XLmin", "-100", 11, 540},                // offset by the left start x, 640
        {"m_XLinit", "2147483647", 54, 2147483647},  // the start itself
        {"m_YRmax", "5", 20, 365},                   // by the right start y, 360
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.field << " '" << c.text << "'");
        buildExample({{c.field, c.text}});
        poll(page());
        EXPECT_EQ(value(c.position), c.expected);
    }
}

TEST_F(StatusLine, ARangeSumDoesNotWrapAt32Bits) {
    buildExample({{"m_XLmax", "2147483647"}, {"m_XLinit", "2147483647"}});
    poll(page());
    EXPECT_EQ(value(12), 4294967294LL);
    EXPECT_EQ(value(54), 2147483647LL);
}

TEST_F(StatusLine, TheClockGivesMillisecondsWithinTheMinute) {
    const std::tuple<int, int, long long> cases[] = {{7, 45, 7045}, {0, 0, 0}, {59, 999, 59999}};
    buildExample();
    for (auto [s, ms, expected] : cases) {
        clock.set(s, ms);
        poll(page());
        EXPECT_EQ(value(66), expected);
        EXPECT_EQ(page().TimeState, expected);
    }
}

TEST_F(StatusLine, SpinChangeReportsTabAndGroupAsOne) {
    buildExample();
    readRecord(page(), testing::record({{23, "5"}, {25, "8"}, {15, "1"}}));
    poll(page());
    EXPECT_EQ(value(3), 1);
    EXPECT_EQ(value(69), 1);
    readRecord(page(), testing::record({{25, "8"}, {15, "1"}}));
    poll(page());
    EXPECT_EQ(value(3), 3);
    EXPECT_EQ(value(69), 8);  // record position 25 went into m_TabNumG
}

TEST_F(StatusLine, AFieldThePageDoesNotCarryKeepsItsValue) {
    auto spec = desktop();
    spec.question.settings.erase("m_Bulb");
    build(spec);
    stage().display().displaySize = {1366.8, 768};
    start(page());
    page().Bulb = 44;  // as an earlier line left it
    page().XRmin = 9;
    poll(page());
    EXPECT_EQ(value(53), 44);
    EXPECT_EQ(value(17), 2300);  // m_XRmin "0" plus the fixture's right start x
    EXPECT_EQ(value(9), 1366);   // whole pixels
}

TEST_F(StatusLine, ThePagesOwnVariantWinsFromTheFirstLineOn) {
    auto spec = desktop({{"m_ExplainType", "2"}});
    spec.rootExplainType = "0";
    build(spec);
    start(page());
    EXPECT_EQ(page().ExplainType, 0);
    poll(page());
    EXPECT_EQ(value(70), 2);
    EXPECT_EQ(page().ExplainType, 2);
}

TEST_F(StatusLine, TwoPollsWithNothingChangedDifferOnlyInTheClock) {
    buildExample();
    poll(page());
    std::string first = clipboardText();
    clock.set(43, 1);
    poll(page());
    std::string second = clipboardText();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.replace(first.find(" 42357 "), 7, " 43001 "), second);
}

TEST_F(StatusLine, AMenusLineEndsWithItsGreeting) {
    auto spec = desktop();
    spec.menu.settings["MobileV"] = "0";
    build(spec);
    start(menu());
    run([&] { linkedMenu().poll(); });
    EXPECT_TRUE(clipboardText().ends_with(" [\u0633\u0644\u0627\u0645 ] ")) << clipboardText();
}

TEST_F(StatusLine, AHeldPageLeavesTheClipboardAsItWas) {
    buildExample({{"StopSoundV", "1"}});
    poll(page());
    poll(page());
    EXPECT_TRUE(clipboard.calls().empty());
    EXPECT_EQ(page().prompts, 0);
    // Any other non-zero hold value writes none either.
    buildExample({{"StopSoundV", "2"}});
    poll(page());
    EXPECT_TRUE(clipboard.calls().empty());
}

TEST_F(StatusLine, ComposesValuesAsWholeNumbers) {
    buildExample();
    page().CurrentFrame = -12;
    page().PlayingState = 2;
    const std::string line = statusLine(page(), {1, 2}, {800.9, 600});
    EXPECT_EQ(statusValues(line).size(), 70u);
    EXPECT_TRUE(line.starts_with(" 0 0 3 0 0 0 0 0 800 600 ")) << line;
    EXPECT_NE(line.find(" -12 1 654 0 0 0 1002 2 1 3 0 ["), std::string::npos) << line;
}

}  // namespace
}  // namespace zv::link
