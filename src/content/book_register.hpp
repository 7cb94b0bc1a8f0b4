#pragma once
// The register of the book's pages, one row each, in the order the root holds them:
// each spread's menu, then the questions that its tabs play. A row says what the
// page is; everything else that names a page is derived from the rows and the menus'
// tab tables: its page class (a menu row plays with SpreadMenuPage, a question row
// with QuestionPage), a question's menu (the menu row above it) and tab report (the
// tabs of that menu that play it, by variant, and their group), the question scripts,
// the content checks' windows and the objects the scripts move. A new question is its
// own file and one row.

#include <optional>
#include <string_view>
#include <vector>

#include "content/question_frames.hpp"
#include "content/question_script.hpp"
#include "content/tab_moves.hpp"
#include "content/tab_tables.hpp"

namespace zv::content {

// What a question's own file gives: an element table, or code with the windows and
// the moved objects that the content checks read.
struct QuestionContent {
    const std::vector<Element>& (*elements)() = nullptr;
    ScriptCode code = nullptr;
    std::vector<ElementWindow> (*windows)() = nullptr;
    std::vector<MovedObject> (*moves)() = nullptr;
};

// Where the title card draws the question's number, in page units.
struct TitlePlace {
    double x = 0, y = 0;
    double spacing = 10;
};

struct PageRow {
    std::string_view page{};
    const SpreadMenu* menu = nullptr;  // a spread menu's tab table; none on a question
    const DirectionTable* directions = nullptr;  // a spread menu's tab moves
    int question = 0;                  // 1 to 10 on a question
    std::vector<SkipRange> skips{};    // in the order the script tests them
    QuestionContent script{};
    bool oneTab = false;  // it reports its one tab whatever the variant
    std::optional<TitlePlace> titleCard{};
};

const std::vector<PageRow>& bookRegister();
// The row of a page by its instance name; nullptr for a page the register lacks.
const PageRow* pageRow(std::string_view page);
// The row of question 1 to 10; a std::out_of_range for any other number.
const PageRow& questionRow(int question);
// The spread menu of question 1 to 10, which its stop hook plays.
const SpreadMenu& menuOf(int question);

}  // namespace zv::content
