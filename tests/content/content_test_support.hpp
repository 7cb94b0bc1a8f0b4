/*
 * Finds the shipped book and gives a test its own copy to rewrite. An edit reads a whole file,
 * changes it in memory and writes it back, so the next load from the copy's folder sees it.
 */
#pragma once
// Where the tests find the shipped book, and throwaway copies of it to break.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/temp_folder.hpp"

namespace zv::content::testing {

inline std::filesystem::path shippedAssets() {
    const char* dir = std::getenv("ZV_ASSETS");
    return dir ? std::filesystem::path(dir) : std::filesystem::path("assets");
}

// A file that cannot be opened reads as empty text, which json::parse in editJson rejects by
// throwing.
inline std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A copy of the shipped book in a temporary folder, removed with the object.
struct AssetsCopy {
    // Must stay declared before dir, whose initializer uses it.
    zv::testing::TempFolder folder;
    std::filesystem::path dir = folder / "assets";
    AssetsCopy() { std::filesystem::copy(shippedAssets(), dir, std::filesystem::copy_options::recursive); }
    void editJson(const std::string& file, const std::function<void(nlohmann::json&)>& edit) const {
        auto j = nlohmann::json::parse(readText(dir / file));
        edit(j);
        writeText(dir / file, j.dump(1));
    }
    void replaceText(const std::string& file, const std::string& from,
                     const std::string& to) const {
        std::string text = readText(dir / file);
        // The search resumes after the inserted text; otherwise turning "payan" into "payan_2"
        // would find its own output again and never end.
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        writeText(dir / file, text);
    }
};

}  // namespace zv::content::testing
