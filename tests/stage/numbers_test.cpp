/*
 * Tables of literal cases fix how text is read as integers, reals and first letters, how a double
 * is written back as text, and how messages are escaped for display. Rows are checked with EXPECT,
 * so one wrong row does not hide the rest, and table failures print the text at fault.
 */
#include "stage/numbers.hpp"
#include "stage/printable.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace zv::stage {
namespace {

// The text is a bare pointer, so a row built from a std::string needs that string to outlive the
// table, as the namespace-scope kDigits400 does.
struct IntCase {
    const char* text;
    std::int32_t expected;
};

// Too big for a double, with no exponent to say so.
const std::string kDigits400 = "1" + std::string(399, '0');
const std::string kMinusDigits400 = "-" + kDigits400;

TEST(IntegerReading, FollowsTheFieldRules) {
    // Only a wholly numeric text counts, so "3abc" gives 0. The fraction is cut toward zero and
    // the rest wraps to 32 bits: 1e10 less twice 4294967296 is 1410065408, and 2147483648 turns
    // negative.
    const IntCase cases[] = {
        {"2.9", 2},         {"-2.9", -2},     {" 7\n", 7},          {"0x1F", 31},      {"1e3", 1000},
        {"3abc", 0},        {"", 0},          {"1e10", 1410065408}, {"nan", 0},        {"NaN", 0},
        {"Infinity", 0},    {"inf", 0},       {"1e400", 0},         {"+5", 5},         {".5", 0},
        {"5.", 5},          {"-0x10", -16},   {"0x", 0},            {"0xG", 0},        {"2147483648", -2147483648},
        {"4294967297", 1},  {"-1", -1},       {"\t12\r\n", 12},     {"1 2", 0},        {"e3", 0},
        {"1e", 0},          {"--1", 0},       {"s17", 0},
        {kDigits400.c_str(), 0},  // infinite, as any infinity reads
    };
    for (const auto& c : cases) EXPECT_EQ(readInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(RealReading, KeepsTheFractionAndTheInfinities) {
    const double inf = std::numeric_limits<double>::infinity();
    // Holds std::string so that rows can be joined from pieces. kDigits400 is 1e399: with e-100 it
    // fits as 1e299, while e-50 leaves 1e349, beyond the largest double.
    const struct {
        std::string text;
        double expected;
    } cases[] = {
        {"0.75", 0.75},
        {" -1.5e1 ", -15},
        {"0x10", 16},
        {"", 0},
        {"abc", 0},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0},
        {kDigits400, inf},
        {kMinusDigits400, -inf},
        {kDigits400 + "e-100", 1e299},  // in range once its exponent is applied
        {kDigits400 + "e-50", inf},     // a negative exponent, still too big
        {"0." + std::string(399, '0') + "1", 0},
        {"0.001e309", 1e306},
    };
    for (const auto& c : cases) EXPECT_EQ(readReal(c.text), c.expected) << '"' << c.text << '"';
}

TEST(FirstLetterReading, ComparesExactly) {
    EXPECT_TRUE(firstLetterIs("L", 'L'));
    EXPECT_TRUE(firstLetterIs("Dmenu", 'D'));
    EXPECT_FALSE(firstLetterIs("l", 'L'));
    EXPECT_FALSE(firstLetterIs("", 'L'));
    EXPECT_FALSE(firstLetterIs(" L", 'L'));
}

TEST(NumberToText, WritesShortestForm) {
    EXPECT_EQ(numberToText(2), "2");
    EXPECT_EQ(numberToText(-3), "-3");
    // Negative zero loses its sign.
    EXPECT_EQ(numberToText(-0.0), "0");
    EXPECT_EQ(numberToText(0.1), "0.1");
    EXPECT_EQ(numberToText(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(numberToText(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(numberToText(2050), "2050");
}

// Messages echo what files say; a terminal must not act on it, and Persian stays.
TEST(Printable, EscapesWhatATerminalActsOnAndKeepsTheRest) {
    // The embedded NUL needs the explicit length, or the string would end at "a". U+009B is a
    // control and is escaped, U+00A0 just past that range stays, and a lone lead byte at the end
    // passes through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"plain text", "plain text"},
        {"red\x1b[31m", "red\\x1b[31m"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"line\nend\r\t", "line\\x0aend\\x0d\\x09"},
        {"del\x7f", "del\\x7f"},
        {"csi\xc2\x9b", "csi\\u009b"},                                  // C1, as UTF-8
        {"\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85\xe2\x80\x8c", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85\xe2\x80\x8c"},  // Persian, ZWNJ
        {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},
        {"cut\xc2", "cut\xc2"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(printable(text), shown) << text;
}

}  // namespace
}  // namespace zv::stage
