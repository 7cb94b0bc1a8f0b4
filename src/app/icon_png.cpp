// zv-icon-png SIZE FILE: writes the book's icon, SIZE pixels square, as a PNG. The
// build runs it for the sizes it installs.

#include <charconv>
#include <cstring>
#include <iostream>

#include "app/book_icon.hpp"

int main(int argc, char** argv) {
    int size = 0;
    if (argc != 3 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), size).ec != std::errc{} || size < 1 ||
        size > 1024) {
        std::cerr << "usage: zv-icon-png SIZE FILE.png (SIZE from 1 to 1024)\n";
        return 2;
    }
    auto icon = zv::app::drawIcon(size);
    if (!icon || !icon->writePng(argv[2]).empty()) {
        std::cerr << "zv-icon-png: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
