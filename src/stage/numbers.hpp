#pragma once
// How the book reads the texts of its fields and writes numbers back into them.
// Every page keeps shared state as decimal text, so one set of rules serves all.

#include <cstdint>
#include <string>
#include <string_view>

namespace zv::stage {

// A decimal number (sign, point, exponent) or 0x hexadecimal, with blanks and
// line ends around it; nullopt-like NaN when the text is not wholly such a number.
double parseNumber(std::string_view text);

// Cut toward zero, then the signed 32-bit value modulo 2^32; anything that is
// not a number (and NaN or an infinity) reads 0.
std::int32_t readInt(std::string_view text);

// As readInt without cutting; anything that is not a number reads 0.
double readReal(std::string_view text);

// The first character compared exactly; an empty text matches nothing.
bool firstLetterIs(std::string_view text, char letter);

// Whole values without a fraction ("2", "-3"), others in shortest round-trip
// form, NaN as "NaN"; independent of the locale.
std::string numberToText(double value);

// The 32-bit truncation that an integer parameter applies to a real.
std::int32_t toInt32(double value);

}  // namespace zv::stage
