// The input is one page's timeline file, pages/page.json, in a book whose book.json
// is the shipped one with its root placing that page alone; the shipped art and
// the shared page file (pages/template.json) stand beside it.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "book_fuzz.hpp"
#include "support/temp_folder.hpp"

namespace {

void writeBookFile(const std::filesystem::path& folder) {
    nlohmann::json book = zv::fuzz::shippedBookFile();
    book["symbols"] = {
        {"Root",
         {{"frames", 1}, {"objects", {{{"kind", "clip"}, {"name", "page"}, {"symbol", "page"}}}}}},
        {"page", "pages/page.json"}};
    book["root"] = "Root";
    zv::testing::writeFile(folder / "book.json", book.dump(2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::fuzz::takeBookInput(data, size, "pages/page.json", writeBookFile);
    return 0;
}
