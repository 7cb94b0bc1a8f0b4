#include "stage/numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zv::stage {
namespace {

struct IntCase {
    const char* text;
    std::int32_t expected;
};

TEST(IntegerReading, FollowsTheFieldRules) {
    const IntCase cases[] = {
        {"2.9", 2},         {"-2.9", -2},     {" 7\n", 7},          {"0x1F", 31},      {"1e3", 1000},
        {"3abc", 0},        {"", 0},          {"1e10", 1410065408}, {"nan", 0},        {"NaN", 0},
        {"Infinity", 0},    {"inf", 0},       {"1e400", 0},         {"+5", 5},         {".5", 0},
        {"5.", 5},          {"-0x10", -16},   {"0x", 0},            {"0xG", 0},        {"2147483648", -2147483648},
        {"4294967297", 1},  {"-1", -1},       {"\t12\r\n", 12},     {"1 2", 0},        {"e3", 0},
        {"1e", 0},          {"--1", 0},       {"s17", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(readInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(RealReading, KeepsTheFraction) {
    EXPECT_DOUBLE_EQ(readReal("0.75"), 0.75);
    EXPECT_DOUBLE_EQ(readReal(" -1.5e1 "), -15);
    EXPECT_DOUBLE_EQ(readReal("0x10"), 16);
    EXPECT_EQ(readReal(""), 0);
    EXPECT_EQ(readReal("abc"), 0);
    EXPECT_TRUE(std::isinf(readReal("1e400")));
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
    EXPECT_EQ(numberToText(-0.0), "0");
    EXPECT_EQ(numberToText(0.1), "0.1");
    EXPECT_EQ(numberToText(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(numberToText(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(numberToText(2050), "2050");
}

}  // namespace
}  // namespace zv::stage
