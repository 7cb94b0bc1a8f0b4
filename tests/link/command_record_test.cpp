#include <gtest/gtest.h>

#include <filesystem>

#include "link/command_record.hpp"
#include "link_fixture.hpp"
#include "services/drive_paths.hpp"
#include "stage/numbers.hpp"
#include "support/temp_folder.hpp"

namespace zv::link {
namespace {

using testing::LinkFixture;
using testing::record;

TEST(CommandRecordSplit, CutsAtCommasAndKeepsEverythingElse) {
    struct Case {
        const char* name;
        std::string text;
        std::map<std::size_t, std::string> texts;  // the rest keep their placeholders
    };
    const Case cases[] = {
        {"the controller's example", ",100,200", {{1, "100"}, {2, "200"}}},
        {"two commas in a row", "a,,7", {{0, "a"}, {2, "7"}}},
        {"a comma at the very end", "x,1,", {{0, "x"}, {1, "1"}}},
        {"blanks and line ends stay", " 5 ,\t6\r\n", {{0, " 5 "}, {1, "\t6\r\n"}}},
        {"a line end inside a position", ",1\n2", {{1, "1\n2"}}},
        {"quotes are characters", "\"a,b\"", {{0, "\"a"}, {1, "b\""}}},
        {"nothing at all", "", {}},
        {"only commas", ",,,", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = CommandRecord::split(c.text);
        for (std::size_t k = 0; k < kPositions; ++k) {
            auto it = c.texts.find(k);
            EXPECT_EQ(r.text(k), it != c.texts.end() ? it->second : "s" + std::to_string(k)) << k;
        }
    }
}

TEST(CommandRecordSplit, IgnoresPositionsAfter26) {
    std::string text;
    for (int k = 0; k < 30; ++k) text += std::to_string(k) + ",";
    auto r = CommandRecord::split(text);
    EXPECT_EQ(r.text(26), "26");
    EXPECT_EQ(r.number(25), 25);
}

TEST(CommandRecordSplit, ReadsNumbersWholly) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"12", 12}, {" 12\r\n", 12}, {"-7.9", -7}, {"2.5e3", 2500}, {"0x1F", 31}, {"12a", 0}, {"", 0}, {"s3", 0},
        {"4294967297", 1},  // taken modulo 2^32
    };
    for (auto [text, value] : cases) EXPECT_EQ(CommandRecord::split(std::string(",") + text).number(1), value) << text;
}

class CommandRecords : public LinkFixture {};

// What a page takes from each record. The page stands on frame 2 of its start.
TEST_F(CommandRecords, ThePageTakesEachRecordAsItCan) {
    std::string fullTab = record({{1, "100"}, {2, "200"}, {4, "7"}, {5, "8"}, {25, "4"}, {26, "9"}});
    struct Case {
        const char* name;
        std::string text;
        double XL, YL, XR, TabNumG, TirvoTime;
        std::string text17, prefix;
    };
    const Case cases[] = {
        {"well formed", fullTab, 100, 200, 7, 4, 9, "s17", "s20"},
        {"fewer than 27 positions", ",100,200", 100, 200, 0, 0, 0, "s17", "s20"},
        {"more than 27 positions", fullTab + ",1,2,3", 100, 200, 7, 4, 9, "s17", "s20"},
        {"empty positions", ",,200,,,,,,,,,,,,,,,,,,C:\\o\\,", 0, 200, 0, 0, 0, "s17", "C:\\o\\"},
        {"a line end inside a position", ",10\n0,200", 0, 200, 0, 0, 0, "s17", "s20"},
        {"line ends around numbers", ",100\r\n,\t200 " + std::string(24, ',') + "9\r\n", 100, 200, 0, 0, 9, "s17",
         "s20"},
        {"non-numeric and fractional", ",12a,-3.9,x", 0, -3, 0, 0, 0, "s17", "s20"},
        {"texts kept as they stand", record({{17, " m.mp4 "}, {20, " C:\\a b\\\n"}}), 0, 0, 0, 0, 0, " m.mp4 ",
         " C:\\a b\\\n"},
        {"only commas", ",,,", 0, 0, 0, 0, 0, "s17", "s20"},  // an empty file is no record: see below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(desktop());
        start(page());
        readRecord(page(), c.text);
        auto& p = page();
        EXPECT_EQ(p.TextLoaded, 1);
        EXPECT_EQ(p.XL, c.XL);
        EXPECT_EQ(p.YL, c.YL);
        EXPECT_EQ(p.XR, c.XR);
        EXPECT_EQ(p.TabNumG, c.TabNumG);
        EXPECT_EQ(p.fieldText("m_TabNumG"), stage::numberToText(c.TabNumG));
        EXPECT_EQ(p.TirvoTime, c.TirvoTime);
        EXPECT_EQ(p.Text17, c.text17);
        EXPECT_EQ(p.LogoAndSitePrePath, c.prefix);
        // Every record is applied: with no view code it is the device view.
        EXPECT_EQ(p.fieldText("DirectViewV"), "0");
    }
}

TEST_F(CommandRecords, TheVariantIsTakenOnlyOnFrameOneOfAPageThatTakesSeveral) {
    struct Case {
        const char* name;
        int frame;
        const char* type;
        const char* multi;
        double variant;
        double group;
        const char* groupText;  // a type 3 page keeps what its tab report wrote
    };
    const Case cases[] = {
        {"frame 1", 1, "L", "1", 2, 5, "5"},
        {"another frame", 2, "L", "1", 0, 5, "5"},
        {"a page of type 3", 1, "B", "1", 0, 0, "3"},
        {"one variant only", 1, "L", "0", 0, 5, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(desktop({{"m_Type", c.type}, {"m_MultiExplainType", c.multi}, {"m_TabNumG", "0"}}));
        start(page());
        run([&] { page().gotoAndStop(c.frame); });
        readRecord(page(), record({{24, "2"}, {25, "5"}}));
        EXPECT_EQ(page().ExplainType, c.variant);
        EXPECT_EQ(page().fieldText("m_ExplainType"), stage::numberToText(c.variant));
        EXPECT_EQ(page().TabNumG, c.group);
        EXPECT_EQ(page().fieldText("m_TabNumG"), c.groupText);
    }
}

TEST_F(CommandRecords, ALanguageCodeShowsItsLayerAndNamesTheLogo) {
    build(desktop());
    start(page());
    auto shown = [&](const char* layer) { return page().placed(layer)->visible(); };
    readRecord(page(), record({{16, "2"}}));
    EXPECT_TRUE(shown("PersianText"));
    EXPECT_EQ(page().LanguageStr, "persian");
    readRecord(page(), record({{16, "1"}}));
    EXPECT_TRUE(shown("PersianText"));  // no layer is hidden here
    EXPECT_TRUE(shown("EnglishText"));
    EXPECT_EQ(page().LanguageStr, "english");
    for (const char* code : {"0", "4", "-1"}) {
        readRecord(page(), record({{16, code}}));
        EXPECT_EQ(page().LanguageStr, "english") << code;
    }
    readRecord(page(), record({{16, "3"}}));
    EXPECT_TRUE(shown("ArabicText"));
    EXPECT_EQ(page().LanguageStr, "arabic");
}

TEST_F(CommandRecords, AFileThatIsNoRecordOrIsMissingChangesNothing) {
    build(desktop());
    start(page());
    commandFile(std::nullopt);
    for (int i = 0; i < 3; ++i) poll(page());
    deliver();
    EXPECT_EQ(page().TextLoaded, 0);
    EXPECT_EQ(files->reads().size(), 4u);  // the start's read and one per poll
    // Each poll still writes a status line, its echoes 0.
    EXPECT_EQ(clipboard.calls().size(), 6u);
    EXPECT_EQ(testing::statusValues(clipboardText()).at(62), 0);
}

// Real files through the drive root: the cap, and the encodings another system writes.
TEST_F(CommandRecords, ReadsTheFileAsTheControllerWroteIt) {
    zv::testing::TempFolder drive;
    const auto file = drive.path() / "TempXelt" / "CallVornapix.txt";
    auto utf16 = [](const std::string& ascii, bool big) {
        std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : ascii) {
            if (big) out += '\0';
            out += c;
            if (!big) out += '\0';
        }
        return out;
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool read;  // whether the read completes
        double XL;
        std::string prefix;
    };
    const Case cases[] = {
        {"UTF-8", ",100,,,,,,,,,,,,,,,,,,,C:\\\xD9\x85\\", true, 100, "C:\\\xD9\x85\\"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF,100", true, 100, "s20"},
        {"UTF-16 little endian", utf16(",100,,,,,,,,,,,,,,,,,,,C:\\o\\", false), true, 100, "C:\\o\\"},
        {"UTF-16 big endian", utf16(",100", true), true, 100, "s20"},
        {"other bytes", ",100,,,,,,,,,,,,,,,,,,,\xFF", true, 100, "\xEF\xBF\xBD"},
        {"an empty file: no record yet", "", false, 0, ""},
        {"only a byte-order mark", "\xEF\xBB\xBF", false, 0, ""},
        {"exactly the cap", "," + std::string(kCommandFileCap - 1, '7'), true, 0, "s20"},
        {"a 1 MB file", ",100," + std::string(1 << 20, ' '), false, 0, ""},
    };
    realDrive = drive.path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild(desktop());
        zv::testing::writeFile(file, c.bytes);
        start(page());
        settle();
        EXPECT_EQ(page().TextLoaded, c.read ? 1 : 0);
        EXPECT_EQ(page().XL, c.XL);
        if (c.read) {
            EXPECT_EQ(page().LogoAndSitePrePath, c.prefix);
        }
    }
}

}  // namespace
}  // namespace zv::link
