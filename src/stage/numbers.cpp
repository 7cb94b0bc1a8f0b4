/*
 * Turns text into numbers and numbers into text. parseNumber() trims the text, then takes a
 * hexadecimal or a decimal path and answers NaN for whatever fits neither; readInt() and
 * readReal() build on it and turn that NaN into 0. The standard conversions do the decimal
 * arithmetic, while the helpers before them decide which texts are accepted and how values outside
 * the range of a double come out.
 */
#include "stage/numbers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace zv::stage {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

double parseHex(std::string_view digits) {
    if (digits.empty()) return std::numeric_limits<double>::quiet_NaN();
    double v = 0;
    for (char c : digits) {
        int d;
        if (isDigit(c)) d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::numeric_limits<double>::quiet_NaN();
        // Summed in a double, so a long input loses low bits instead of wrapping round. "1F" gives
        // 1, then 1 * 16 + 15 = 31.
        v = v * 16 + d;
    }
    return v;
}

// Checks the decimal grammar by hand: from_chars alone would accept "inf" and "nan".
bool isDecimal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && isDigit(s[i])) { ++i; ++intDigits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) { ++i; ++fracDigits; }
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, "." does not.
    if (intDigits + fracDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) { ++i; ++expDigits; }
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

// Whether a decimal that does not fit a double is too big (else too small): the
// power of ten of its first significant digit decides, whatever its exponent says.
bool overflows(std::string_view s) {
    // Relies on text that isDecimal() has accepted: it is not empty, and an exponent mark is
    // followed by at least one digit.
    std::size_t i = s.front() == '+' || s.front() == '-' ? 1 : 0;
    // Starts at -1 so that the first significant digit before the point brings it to 0; "250" ends
    // at 2.
    long long power = -1;
    bool significant = false;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        significant = significant || s[i] != '0';
        if (significant) ++power;
    }
    if (i < s.size() && s[i] == '.') {
        // Without a significant digit before the point, counting restarts at 0 and goes down once
        // per place up to the first non-zero digit: "0.05" gives -2.
        if (!significant) power = 0;
        for (++i; i < s.size() && isDigit(s[i]); ++i) {
            if (significant) continue;
            significant = s[i] != '0';
            --power;
        }
    }
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = s[i] == '-';
        if (s[i] == '+' || s[i] == '-') ++i;
        // The cap keeps a very long exponent from overflowing the integer.
        for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
        if (negative) exponent = -exponent;
    }
    // The sign is enough because the value is already known not to fit: "1e400" gives 400, too
    // big, and "1e-400" gives -400, too small.
    return power + exponent >= 0;
}

}  // namespace

double parseNumber(std::string_view text) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::string_view s = trim(text);
    if (s.empty()) return nan;
    bool negative = false;
    std::string_view body = s;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // Comes before the decimal check, which would reject the x. A bare "0x" is too short for this
    // branch and ends as NaN there.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        double v = parseHex(body.substr(2));
        return negative ? -v : v;
    }
    if (!isDecimal(s)) return nan;
    // from_chars takes no leading '+'.
    std::string_view forParse = s.front() == '+' ? s.substr(1) : s;
    double v = 0;
    auto [ptr, ec] = std::from_chars(forParse.data(), forParse.data() + forParse.size(), v);
    if (ptr != forParse.data() + forParse.size()) return nan;
    // from_chars leaves v untouched in this case, so both size and sign are rebuilt from the text:
    // "-1e400" becomes negative infinity.
    if (ec == std::errc::result_out_of_range) {
        // Overflow reads as an infinity, underflow as zero.
        v = overflows(forParse) ? std::numeric_limits<double>::infinity() : 0.0;
        if (forParse.front() == '-') v = -v;
    }
    return v;
}

std::int32_t toInt32(double value) {
    if (!std::isfinite(value)) return 0;
    double t = std::trunc(value);
    // Reduced while still a double, because casting a value outside the target's range is
    // undefined. 4294967295 comes out as -1, and 4294967297 as 1.
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    auto u = static_cast<std::uint32_t>(m);
    return static_cast<std::int32_t>(u);
}

std::int32_t readInt(std::string_view text) { return toInt32(parseNumber(text)); }

double readReal(std::string_view text) {
    double v = parseNumber(text);
    return std::isnan(v) ? 0.0 : v;
}

bool firstLetterIs(std::string_view text, char letter) { return !text.empty() && text.front() == letter; }

std::string numberToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // The limit lies just below 2^63, so the cast to long long stays in range; larger whole values
    // take the general path below.
    if (value == std::trunc(value) && std::fabs(value) < 9.2e18) {
        auto whole = static_cast<long long>(value);
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, whole);
        return std::string(buf, p);
    }
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, p);
}

}  // namespace zv::stage
