// The input is book.json, beside the shipped art, shared page file and two shipped
// pages.

#include <cstddef>
#include <cstdint>

#include "book_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::fuzz::takeBookInput(data, size, "book.json", nullptr);
    return 0;
}
