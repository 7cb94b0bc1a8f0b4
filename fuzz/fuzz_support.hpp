#pragma once
// What the fuzz targets share: a finding ends the run loudly, so that libFuzzer
// keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zv::fuzz {

// A broken promise: the input made the code do what it must never do for any input.
[[noreturn]] inline void finding(const std::string& what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// An error message the user sees: one line, saying something.
inline void requireOneLine(std::string_view message, std::string_view where) {
    if (message.empty()) finding(std::string(where) + ": an empty message");
    if (message.find_first_of("\n\r") != std::string_view::npos)
        finding(std::string(where) + ": a message of more than one line: " + std::string(message));
}

}  // namespace zv::fuzz
