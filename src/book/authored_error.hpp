#pragma once
// A fault in an authored file: the file, the place in it as a JSON path
// (objects[12].span) and what is wrong, in one line.

#include <stdexcept>
#include <string>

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
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
        return line;
    }
};

}  // namespace zv::book
