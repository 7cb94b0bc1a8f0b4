/*
 * Maps a book path to a local one by its first characters. After turning away empty, NUL and
 * network paths, resolve sends drive C and backslash-rooted paths through driveComponents and
 * appends the parts to the root; other accepted paths stay local, with their backslashes turned.
 * It works on the text alone, so the file need not exist.
 */
#include "services/drive_paths.hpp"

#include <string>
#include <vector>

#include "services/user_data_folder.hpp"

namespace zv::services {
namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The components of a path below a drive root, or nothing when ".." climbs out.
std::optional<std::vector<std::string>> driveComponents(std::string_view rest) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    // The bound includes the size itself, for an empty rest or the empty part after a trailing
    // separator. For \A\..\B.txt the parts read are an empty one, A, .. and B.txt, which leaves
    // just B.txt.
    while (i <= rest.size()) {
        std::size_t j = i;
        while (j < rest.size() && !isSeparator(rest[j])) ++j;
        std::string_view part = rest.substr(i, j - i);
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        i = j + 1;
    }
    return parts;
}

}  // namespace

std::optional<std::filesystem::path> DrivePaths::resolve(std::string_view path) const {
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]) &&
        (path[0] == '\\' || path[1] == '\\'))
        return std::nullopt;  // network path

    std::optional<std::string_view> driveRest;
    if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') {
        if (path[0] != 'C' && path[0] != 'c') return std::nullopt;
        driveRest = path.substr(2);
    } else if (path[0] == '\\') {
        driveRest = path.substr(1);
    } else {
        std::size_t firstSeparator = 0;
        while (firstSeparator < path.size() && !isSeparator(path[firstSeparator])) ++firstSeparator;
        if (path.substr(0, firstSeparator).find(':') != std::string_view::npos)
            return std::nullopt;  // a scheme
    }
    if (driveRest) {
        auto parts = driveComponents(*driveRest);
        if (!parts) return std::nullopt;
        std::filesystem::path local = root_;
        // The parts hold no separator, so none is an absolute path that would make /= replace the
        // root.
        for (auto& p : *parts) local /= p;
        return local;
    }
    std::string local(path);
    for (char& c : local)
        if (c == '\\') c = '/';
    return std::filesystem::path(local);
}

std::optional<std::filesystem::path> defaultDriveRoot() {
    auto data = userDataFolder();
    if (!data) return std::nullopt;
    return *data / "zorvelan" / "drive-c";
}

}  // namespace zv::services
