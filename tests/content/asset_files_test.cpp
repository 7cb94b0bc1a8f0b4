/*
 * Checks the shipped asset files themselves, without loading them as a book. The spelling tests
 * search raw UTF-8 bytes, while the formula test parses the JSON and takes its strings one by one.
 * The last two compare the art entries in book.json with the pictures they name, and check the
 * basic Lottie fields of the overlays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>

#include "content_test_support.hpp"

namespace zv::content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::readText;
using testing::shippedAssets;

// A byte search is enough: in UTF-8 a lead byte such as D9 can't occur inside another character,
// so a hit is a real kaf or yeh.
TEST(AssetFiles, PersianTextUsesPersianKafAndYehOnly) {
    // U+0643 and U+064A in UTF-8.
    const std::string kaf = "\xD9\x83", yeh = "\xD9\x8A";
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(shippedAssets())) {
        if (!e.is_regular_file()) continue;
        ++files;
        std::string text = readText(e.path());
        EXPECT_EQ(text.find(kaf), std::string::npos) << "Arabic kaf in " << e.path();
        EXPECT_EQ(text.find(yeh), std::string::npos) << "Arabic yeh in " << e.path();
    }
    // Keeps an empty folder from passing, since the loop would then have checked nothing.
    EXPECT_GT(files, 20);
}

// The pattern works on bytes, so the optional noon, D9 86, is grouped for the ? to cover both. The
// prefix must follow the start, a blank or a quote, so a longer word ending in می isn't caught.
TEST(AssetFiles, PersianVerbPrefixesKeepTheirNonJoiner) {
    // "می" or "نمی" standing alone before a blank has lost its zero-width non-joiner.
    const std::regex detached("(^|[ \"])(\xD9\x86)?\xD9\x85\xDB\x8C ");
    for (const auto& e : fs::recursive_directory_iterator(shippedAssets() / "pages")) {
        std::string text = readText(e.path());
        // Holds iterators into text, so text has to be a named string that outlives it.
        std::smatch m;
        EXPECT_FALSE(std::regex_search(text, m, detached)) << e.path() << " near: " << m.str();
    }
}

TEST(AssetFiles, NoMiddleDotThatReadsAsAPersianZero) {
    // U+00B7 beside Persian digits looks like the digit zero (U+06F0).
    for (const auto& e : fs::recursive_directory_iterator(shippedAssets() / "pages")) {
        std::string text = readText(e.path());
        EXPECT_EQ(text.find("\xC2\xB7"), std::string::npos) << e.path();
    }
}

// Left-to-right isolates (U+2066 ... U+2069) of a right-to-left line that only blanks and
// signs keep apart are one formula cut in pieces: the line lays the pieces out from the
// right, so its steps read backwards. A Persian word or mark between them (a list of
// points, "t = 0 , x = -4 m") keeps them apart. The joiner found, if any.
std::optional<std::string> piecesOfOneFormula(const std::string& text) {
    const std::string lri = "\xE2\x81\xA6", pdi = "\xE2\x81\xA9";
    for (auto end = text.find(pdi); end != std::string::npos; end = text.find(pdi, end + 1)) {
        const auto next = text.find(lri, end);
        if (next == std::string::npos) break;
        // Empty when two isolates touch. none_of is true for an empty range, so that counts as a
        // split too and returns an empty string, not nullopt.
        const std::string joiner = text.substr(end + pdi.size(), next - end - pdi.size());
        // Arabic-script characters are two bytes in UTF-8, led by D8 to DB.
        if (std::none_of(joiner.begin(), joiner.end(), [](unsigned char c) { return c >= 0xD8 && c <= 0xDB; }))
            return joiner;
    }
    return std::nullopt;
}

// Iterating a json object yields its values, so keys aren't passed to f; numbers, booleans and
// nulls are skipped.
void eachString(const json& j, const std::function<void(const std::string&)>& f) {
    if (j.is_string()) f(j.get<std::string>());
    else if (j.is_structured())
        for (const auto& e : j) eachString(e, f);
}

TEST(AssetFiles, AFormulaStandsInOneLeftToRightIsolate) {
    // The literal is broken after \xA6 because a hex escape takes in all hex digits that follow,
    // and the 5 would join it.
    const std::string split =
        "\xE2\x80\x8F\xE2\x81\xA6" "5t = 10\xE2\x81\xA9  \xE2\x9F\xB8  \xE2\x81\xA6t = 2 s\xE2\x81\xA9";
    const std::string listed = "\xE2\x80\x8F\xE2\x81\xA6t = 0\xE2\x81\xA9 \xD8\x8C \xE2\x81\xA6x = -4 m\xE2\x81\xA9";
    EXPECT_TRUE(piecesOfOneFormula(split));
    EXPECT_FALSE(piecesOfOneFormula(listed));
    // Going string by string keeps isolates of two separate texts from being paired.
    for (const auto& e : fs::recursive_directory_iterator(shippedAssets() / "pages"))
        eachString(json::parse(readText(e.path())), [&](const std::string& text) {
            auto joiner = piecesOfOneFormula(text);
            EXPECT_FALSE(joiner) << e.path() << ": '" << joiner.value_or("") << "' in " << text;
        });
}

TEST(AssetFiles, LibraryArtBoundsMatchTheirPictures) {
    json book = json::parse(readText(shippedAssets() / "book.json"));
    for (const std::string name :
         {"Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8",
          "Digit9", "DigitDot", "DigitSlash", "DigitPlus", "DigitMinus", "Logo_Persian"})
        EXPECT_TRUE(book["art"].contains(name)) << name;
    // [^>]* keeps the search inside the <svg> tag, \s keeps out names such as stroke-width, and
    // the quote right after the number rules out units.
    const std::regex width(R"re(<svg[^>]*\swidth="([0-9.]+)")re"),
        height(R"re(<svg[^>]*\sheight="([0-9.]+)")re"),
        viewBox(R"re(<svg[^>]*\sviewBox="([-0-9.]+) ([-0-9.]+) ([0-9.]+) ([0-9.]+)")re");
    for (auto& [name, entry] : book["art"].items()) {
        SCOPED_TRACE(name);
        std::string svg = readText(shippedAssets() / entry["file"].get<std::string>());
        std::smatch w, h, v;
        ASSERT_TRUE(std::regex_search(svg, w, width));
        ASSERT_TRUE(std::regex_search(svg, h, height));
        ASSERT_TRUE(std::regex_search(svg, v, viewBox));
        // bounds is [x, y, width, height]; its size must equal both the picture's size and its
        // viewBox, so the three share one scale.
        double bw = entry["bounds"][2], bh = entry["bounds"][3];
        EXPECT_EQ(std::stod(w[1]), bw);
        EXPECT_EQ(std::stod(h[1]), bh);
        EXPECT_EQ(std::stod(v[3]), bw);
        EXPECT_EQ(std::stod(v[4]), bh);
        EXPECT_EQ(svg.find("<text"), std::string::npos) << "library art draws paths, not text";
    }
}

TEST(AssetFiles, OverlayFilesAreMinimalLottieAnimations) {
    for (const char* file : {"siteadress.json", "logo-english.json", "logo-persian.json",
                             "logo-arabic.json", "logo-.json"}) {
        SCOPED_TRACE(file);
        json lottie = json::parse(readText(shippedAssets() / "overlays" / file));
        EXPECT_TRUE(lottie["v"].is_string());
        EXPECT_GT(lottie["fr"].get<double>(), 0);
        EXPECT_GT(lottie["op"].get<double>(), lottie["ip"].get<double>());
        EXPECT_GT(lottie["w"].get<double>(), 0);
        EXPECT_GT(lottie["h"].get<double>(), 0);
        ASSERT_TRUE(lottie["layers"].is_array());
        // Type 4 is Lottie's shape layer. One with a non-empty shapes list is enough; a layer
        // without ty reads as -1 and is passed over.
        bool shapeLayer = false;
        for (const auto& layer : lottie["layers"])
            shapeLayer = shapeLayer || (layer.value("ty", -1) == 4 && layer["shapes"].is_array() &&
                                        !layer["shapes"].empty());
        EXPECT_TRUE(shapeLayer);
    }
}

}  // namespace
}  // namespace zv::content
