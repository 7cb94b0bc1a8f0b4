#pragma once
// A fault in an authored file: the file, the place in it as a JSON path
// (objects[12].span) and what is wrong, in one line (its control characters
// escaped).

#include <stdexcept>
#include <string>

#include "stage/printable.hpp"

namespace zv::book {

class AuthoredError : public std::runtime_error {
  public:
    AuthoredError(const std::string& file, const std::string& place, const std::string& what)
        : std::runtime_error(compose(file, place, what)) {}

  private:
    static std::string compose(const std::string& file, const std::string& place,
                               const std::string& what) {
        std::string line = file;
        if (!place.empty()) line += ": " + place;
        line += ": " + what;
        // One line, and nothing a terminal acts on: a file's ESC is shown as \x1b.
        return stage::printable(line);
    }
};

}  // namespace zv::book
