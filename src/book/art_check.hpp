#pragma once
// The check of a library picture at load: its work is bounded (a <use> chain that
// doubles each step once held the book for minutes inside the SVG library) and it
// must be a picture the renderer can read. A fault names what is wrong, for an
// authored error that names the file.

#include <filesystem>
#include <string>

namespace zv::book {

struct ArtBounds {
    double bytes = 1 << 20;     // the file's size
    double elements = 20000;    // elements, each <use> counted as the elements it draws
    double nesting = 64;        // elements inside elements, through <use> references too
};

// What is wrong with the picture in FILE ("has more than 20000 elements ..."), or
// empty when it is within bounds and readable.
std::string artFault(const std::filesystem::path& file, const ArtBounds& bounds = {});

// The whole message for a picture file given in an authored file, shown as `shown`:
// missing, no regular file, or artFault's; empty when it may be used.
std::string artFileMessage(const std::filesystem::path& file, const std::string& shown);

}  // namespace zv::book
