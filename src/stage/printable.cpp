/*
 * Escapes control characters in a single pass over the bytes and copies the rest unchanged.
 */
#include "stage/printable.hpp"

#include <cstdio>

namespace zv::stage {

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char buffer[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned char>(text[++i]));
            out += buffer;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace zv::stage
