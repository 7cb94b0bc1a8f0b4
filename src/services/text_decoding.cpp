/*
 * Turns raw file bytes into valid UTF-8. decodeText looks at the first two bytes and hands what
 * follows a UTF-16 mark to decodeUtf16, or the whole input to decodeUtf8Text. Both readers walk
 * their input once and put U+FFFD where it is malformed, so bad input never stops them.
 */
#include "services/text_decoding.hpp"

namespace zv::services {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence at the start of s, or 0.
std::size_t sequenceLength(std::string_view s) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto continuation = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    // s must not be empty; the loop in decodeUtf8Text sees to that. Later bytes are read only
    // after continuation() has checked the bounds, so a sequence cut off by the end gives 0.
    unsigned char c = b(0);
    if (c < 0x80) return 1;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) return continuation(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!continuation(1) || !continuation(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(1) >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

// The caller keeps surrogates out. U+20AC takes the three-byte branch and comes out as E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code units after the byte-order mark.
std::string decodeUtf16(std::string_view units, bool bigEndian) {
    auto unit = [&](std::size_t i) -> char32_t {
        auto b0 = static_cast<unsigned char>(units[i]), b1 = static_cast<unsigned char>(units[i + 1]);
        return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
    };
    std::string text;
    text.reserve(units.size());
    std::size_t i = 0;
    for (; i + 1 < units.size(); i += 2) {
        char32_t u = unit(i);
        // The pair needs a whole second unit, hence i + 3. In hex, D83D DE00 gives 10000 + F400 +
        // 200 = U+1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < units.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(text, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Only the unpaired surrogate is replaced; the unit after it is read on its own in the
        // next step.
        if (u >= 0xD800 && u <= 0xDFFF) text += kReplacement;
        else appendUtf8(text, u);
    }
    if (i < units.size()) text += kReplacement;
    return text;
}

}  // namespace

std::string decodeText(std::string_view bytes) {
    if (bytes.substr(0, 2) == "\xFF\xFE") return decodeUtf16(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF") return decodeUtf16(bytes.substr(2), true);
    return decodeUtf8Text(bytes);
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        bytes.remove_prefix(kByteOrderMark.size());
    return bytes;
}

std::string decodeUtf8Text(std::string_view bytes) {
    bytes = withoutByteOrderMark(bytes);
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        std::size_t n = sequenceLength(bytes);
        if (n == 0) {
            text += kReplacement;
            // One byte is skipped, not the whole broken sequence, so a good character behind it
            // survives: E2 82 41 becomes two U+FFFD and then A.
            n = 1;
        } else {
            text.append(bytes.substr(0, n));
        }
        bytes.remove_prefix(n);
    }
    return text;
}

}  // namespace zv::services
