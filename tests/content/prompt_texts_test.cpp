/*
 * Checks the prompt texts of the desktop book: what the loader refuses, how the shipped prompts
 * are built up, which numbers they mention and what a page answers when asked for its text. The
 * fault cases edit one JSON file in a fresh copy of the assets and compare the error message. The
 * other tests read the map that promptTexts makes from one book, loaded once and shared. Lengths
 * count characters, so UTF-8 text is decoded before it is measured. The last test hands the same
 * map to the player fixture through its prompt hook.
 */
#include "content/prompt_texts.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/book_rules.hpp"
#include "content/question_frames.hpp"
#include "content_test_support.hpp"
#include "player/player_fixture.hpp"

namespace zv::content {
namespace {

using nlohmann::json;
using testing::AssetsCopy;
using testing::shippedAssets;

// The load runs on the first call and its result is kept, so callers may hold the reference. If it
// throws, nothing is kept and the next call loads again.
const book::Book& shipped() {
    static const book::Book b = loadCheckedBook(shippedAssets(), "desktop");
    return b;
}

// Needs well-formed UTF-8: the lead byte alone decides how many bytes are read. For U+0633, bytes
// D8 B3, the lead gives n = 2 and 0x18, and the second byte makes (0x18 << 6) | 0x33 = 0x633.
std::u32string codePoints(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shifted mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four.
        char32_t c = n == 1 ? lead : lead & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

TEST(PromptTexts, EachFaultNamesThePage) {
    struct Fault {
        const char* what;
        std::string file;
        std::function<void(json&)> edit;
        std::string expected;
    };
    // Positions in the messages count characters from one, not bytes: the digit in the fourth row
    // is character 9, though 14 bytes stand before it.
    const Fault faults[] = {
        {"a menu without a prompt", "pages/page2_3_D.json", [](json& p) { p.erase("prompt"); },
         "pages/page2_3_D.json: prompt: the page 'page2_3_D' has no prompt"},
        {"a question without the closing request", "pages/page0_1_4_M.json",
         [](json& p) { p["prompt"] = "تندی متوسط چیست؟ "; },
         "pages/page0_1_4_M.json: prompt: the prompt of question 4 ('page0_1_4_M') does not end with the closing "
         "request \"حالا به طور خلاصه بهم جواب بده که \""},
        {"a closing request cut short of its blank", "pages/page2_3_5_M.json",
         [](json& p) { p["prompt"] = "سلام. حالا به طور خلاصه بهم جواب بده که  "; },
         "the prompt of question 10 ('page2_3_5_M') does not end with the closing request"},
        {"a question that writes a digit", "pages/page0_1_4_M.json",
         [](json& p) { p["prompt"] = "شش یعنی ۶. " + std::string(kClosingRequest); },
         "pages/page0_1_4_M.json: prompt: the prompt of 'page0_1_4_M' holds the digit '۶' at character 9"},
        {"a greeting in brackets", "pages/page0_1_D.json", [](json& p) { p["prompt"] = "[سلام] "; },
         "pages/page0_1_D.json: prompt: the prompt of 'page0_1_D' holds a square bracket at character 1"},
        {"a prompt over two lines", "pages/page2_3_3_M.json",
         [](json& p) { p["prompt"] = "سلام.\n" + std::string(kClosingRequest); },
         "pages/page2_3_3_M.json: prompt: the prompt of 'page2_3_3_M' holds a line break at character 6"},
        {"a greeting without its blank", "pages/page0_1_D.json", [](json& p) { p["prompt"] = "سلام"; },
         "the prompt of 'page0_1_D' does not end in a blank"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        // A new copy for each row keeps one edit from causing the error of the next.
        AssetsCopy copy;
        copy.editJson(f.file, f.edit);
        try {
            loadCheckedBook(copy.dir, "desktop");
            ADD_FAILURE() << "loaded without an error";
        } catch (const book::AuthoredError& e) {
            // A substring is enough, so a row may leave out the path at the front or the quoted
            // request at the end.
            EXPECT_NE(std::string(e.what()).find(f.expected), std::string::npos) << e.what();
        }
    }
}

TEST(PromptTexts, TheShippedPromptsFollowTheirForm) {
    const auto prompts = promptTexts(shipped());
    ASSERT_EQ(prompts.size(), 12u);  // the third spread has none
    EXPECT_EQ(prompts.at("page0_1_D"), "سلام ");
    EXPECT_EQ(prompts.at("page2_3_D"), "سلام ");
    EXPECT_EQ(prompts.at("page2_3_2_M"), prompts.at("page0_1_2_M"));

    // Length classes in characters: short under 150, medium 250 to 550, long
    // over a thousand and under thirteen hundred.
    const std::pair<std::size_t, std::size_t> classes[] = {
        {1, 149}, {1, 149}, {250, 550}, {250, 550}, {250, 550},
        {1001, 1299}, {1, 149}, {1001, 1299}, {1001, 1299}, {1001, 1299},
    };
    const std::u32string closing = codePoints(std::string(kClosingRequest));
    // The count includes the blank at the end, so a request that lost it would have 33.
    ASSERT_EQ(closing.size(), 34u);
    for (const QuestionFrames* q : allQuestionFrames()) {
        SCOPED_TRACE(q->page);
        const std::u32string text = codePoints(prompts.at(std::string(q->page)));
        // Questions count from one: question 8 reads classes[7], 1001 to 1299.
        const auto [least, most] = classes[q->question - 1];
        EXPECT_GE(text.size(), least);
        EXPECT_LE(text.size(), most);
        // The closing request follows the answer's last full stop after one blank,
        // directly in question 8.
        const std::u32string before = text.substr(0, text.size() - closing.size());
        const std::u32string stop = q->question == 8 ? U"." : U". ";
        EXPECT_EQ(before.substr(before.size() - stop.size()), stop);
        // No blank may stand before the full stop either; the comparison above already rules out a
        // second blank after it.
        EXPECT_NE(before.substr(before.size() - stop.size() - 1, 1), U" ");
        const bool parenthesesAndColon = q->question == 8 || q->question == 9;
        for (char32_t c : text) {
            const bool persianLetter = (c >= 0x0621 && c <= 0x063A) || (c >= 0x0641 && c <= 0x0648) ||
                                       c == 0x064B || c == 0x0654 || c == 0x067E || c == 0x0686 || c == 0x0698 ||
                                       c == 0x06A9 || c == 0x06AF || c == 0x06CC;
            // Digits, brackets and line breaks are in neither set, so they fail here too.
            const bool punctuation = c == ' ' || c == 0x200C || c == '.' || c == 0x061F || c == 0x060C ||
                                     (parenthesesAndColon && (c == '(' || c == ')' || c == ':'));
            EXPECT_TRUE(persianLetter || punctuation) << "U+" << std::hex << static_cast<std::uint32_t>(c);
            // The range U+0641 to U+0648 above takes in this letter, so only this check rejects
            // it. U+064A already lies outside the letters, and its own check just names it.
            EXPECT_NE(c, 0x0643) << "Arabic kaf";
            EXPECT_NE(c, 0x064A) << "Arabic yeh";
        }
    }
}

TEST(PromptTexts, TheQuestionsWorkWithTheNumbersOfTheirPages) {
    const auto prompts = promptTexts(shipped());
    // The phrases agree with each other: six centimetres in three seconds make two per second, and
    // from -28 to 54 in 74 seconds is 82/74, about 1.1. In page2_3_5_M, 2t - 4 and -3t + 6 are
    // both zero at two seconds, where the bodies meet.
    const std::pair<const char*, std::vector<std::string>> numbers[] = {
        {"page0_1_4_M", {"شش سانتی‌متر", "سه ثانیه", "دو سانتی‌متر بر ثانیه"}},
        {"page0_1_5_M", {"دو ثانیه ده متر به سمت راست", "پنج متر بر ثانیه به سمت راست"}},
        {"page2_3_1_M",
         {"لحظهٔ صفر ثانیه در مکان منفی بیست و هشت سانتی‌متر", "هفتاد و چهار ثانیه در مکان پنجاه و چهار سانتی‌متر",
          "یک و یک دهم سانتی‌متر بر ثانیه", "بردار یکهٔ آی"}},
        {"page2_3_3_M",
         {"صفر ثانیه و یک متر", "دو ثانیه و چهار متر", "شش ثانیه و منفی یک متر", "از صفر تا دو ثانیه",
          "منفی یک سوم متر بر ثانیه"}},
        {"page2_3_4_M", {"تی یک", "تی دو", "تی سه"}},
        {"page2_3_5_M",
         {"دو تی منهای چهار", "منفی سه تی به‌علاوهٔ شش", "دستگاه بین‌المللی یکاها", "منفی چهار متر",
          "منفی دو متر", "لحظهٔ دو ثانیه به هم می‌رسند"}},
    };
    for (const auto& [page, phrases] : numbers)
        for (const auto& phrase : phrases) EXPECT_NE(prompts.at(page).find(phrase), std::string::npos) << page << ": " << phrase;
}

// The template's hook answers the page's own prompt, whatever the page's state.
class PromptHook : public player::testing::PlayerFixture {};

TEST_F(PromptHook, EachPageAnswersTheBooksPromptForItsName) {
    const auto prompts = promptTexts(shipped());
    // The hook holds its own copy of the map and answers an empty string for a page that has no
    // prompt.
    prompt = [prompts](const std::string& page) {
        auto it = prompts.find(page);
        return it == prompts.end() ? std::string() : it->second;
    };
    player::testing::BookSpec pages;
    pages.rootMobile = "0";
    build(pages);
    EXPECT_EQ(question().GptPreGptText(), prompts.at("page0_1_1_M"));
    start(question());
    // The type is changed and frames are played before asking again, so an answer that depended on
    // either would differ from the first.
    question().ExplainType = 2;
    step(3);
    EXPECT_EQ(question().GptPreGptText(), prompts.at("page0_1_1_M"));
    EXPECT_EQ(menu().GptPreGptText(), "سلام ");
}

}  // namespace
}  // namespace zv::content
