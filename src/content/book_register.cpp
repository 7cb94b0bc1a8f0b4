/*
 * Holds the page rows and answers every lookup by page or question number from them. Two tables
 * are derived on first use and then kept: the menu of each question, and the frames, moves and
 * scripts. They are separate statics because building the scripts asks for tab reports, which need
 * the menus; in one static that request would re-enter its own initialisation. Callers receive
 * references and pointers into these statics, so nothing may change them once built.
 */
#include "content/book_register.hpp"

#include <stdexcept>
#include <string>

#include "content/question_1.hpp"
#include "content/question_10.hpp"
#include "content/question_2.hpp"
#include "content/question_3.hpp"
#include "content/question_4.hpp"
#include "content/question_5.hpp"
#include "content/question_7.hpp"
#include "content/question_8.hpp"
#include "content/question_9.hpp"
#include "content/tab_reports.hpp"

namespace zv::content {
namespace {

// The row keeps the addresses of both arguments, so they must be objects that outlive the
// register, not temporaries.
PageRow menuRow(const SpreadMenu& menu, const DirectionTable& directions) {
    return {.page = menu.page, .menu = &menu, .directions = &directions};
}

// Stores the function, not its result, so listing the rows builds no element table; derived()
// calls it later.
QuestionContent drawn(const std::vector<Element>& (*elements)()) { return {.elements = elements}; }

QuestionContent coded(ScriptCode code, std::vector<ElementWindow> (*windows)(), std::vector<MovedObject> (*moves)()) {
    return {.code = code, .windows = windows, .moves = moves};
}

// The pointers in framesInOrder lead into frames. Moving the struct keeps them valid, as a moved
// vector keeps its elements in place; a copy would still point into the original.
struct Derived {
    std::vector<QuestionFrames> frames;  // by question
    std::vector<QuestionScript> scripts;
    std::vector<const QuestionFrames*> framesInOrder;
};

// By question: the menu row above its own. Apart from the rest, since the tab reports
// that the scripts take are derived from it.
const std::vector<const SpreadMenu*>& menus() {
    // Walks the rows with the latest menu in hand. After five questions the list has size 5, so
    // the next question row must be number 6. A gap, a repeat or a question above the first menu
    // throws, because byQuestion finds a question by position alone.
    static const std::vector<const SpreadMenu*> byQuestion = [] {
        std::vector<const SpreadMenu*> out;
        const SpreadMenu* menu = nullptr;
        for (const PageRow& row : bookRegister()) {
            if (row.menu) menu = row.menu;
            else if (row.question != static_cast<int>(out.size()) + 1 || !menu)
                throw std::logic_error("the register lists " + std::string(row.page) + " out of order");
            else out.push_back(menu);
        }
        return out;
    }();
    return byQuestion;
}

// Built in two passes, frames first and scripts second, and kept for the rest of the run.
const Derived& derived() {
    static const Derived d = [] {
        // Stands in for the element table of a question that has none. It is static so that it
        // lasts even where a reference to it is kept.
        static const std::vector<Element> none;
        Derived out;
        for (const PageRow& row : bookRegister()) {
            if (row.menu) continue;
            QuestionFrames q{row.question, row.page, row.skips, {}, {}};
            // An element table yields its windows through windowsOf, while coded questions list
            // their own. Question 6 has neither and keeps both lists empty.
            if (row.script.elements) q.windows = windowsOf(row.script.elements());
            if (row.script.windows) q.windows = row.script.windows();
            if (row.script.moves) q.moves = row.script.moves();
            // The page comes from the row, whatever the question's own file put there.
            for (MovedObject& m : q.moves) m.page = row.page;
            out.frames.push_back(std::move(q));
        }
        // Addresses of the elements are taken here, so frames must be complete: a later push_back
        // could move them and leave the pointers dangling.
        for (const QuestionFrames& q : out.frames) {
            const PageRow& row = questionRow(q.question);
            out.scripts.push_back({q, row.script.elements ? row.script.elements() : none, tabReportOf(q.question),
                                   row.script.code});
            out.framesInOrder.push_back(&q);
        }
        return out;
    }();
    return d;
}

template <class T>
const T& byQuestion(const std::vector<T>& table, int question) {
    // Question 1 sits at index 0. The lower bound is tested before the cast, which would turn a
    // negative index into a huge one.
    if (question < 1 || question > static_cast<int>(table.size()))
        throw std::out_of_range("no question " + std::to_string(question));
    return table[static_cast<std::size_t>(question - 1)];
}

// The question that a page plays; 0 for a menu or a page the register lacks.
int questionOf(std::string_view page) {
    const PageRow* row = pageRow(page);
    // Questions start at 1, so 0 is free to mean none; the callers turn it into nullptr before
    // byQuestion could throw on it.
    return row && !row->menu ? row->question : 0;
}

}  // namespace

// The order of the rows carries meaning: a question belongs to the nearest menu above it, and
// questions must run 1, 2, 3 without a gap.
const std::vector<PageRow>& bookRegister() {
    // clang-format off
    static const std::vector<PageRow> rows = {
        menuRow(firstSpreadMenu(), firstMenuDirections()),
        {.page = "page0_1_1_M", .question = 1, .skips = {},
         .script = drawn(question1Elements), .oneTab = true, .titleCard = TitlePlace{165, 320}},
        {.page = "page0_1_2_M", .question = 2, .skips = {},
         .script = drawn(question2Elements), .oneTab = true, .titleCard = TitlePlace{165, 460}},
        {.page = "page0_1_3_M", .question = 3, .skips = {{1, 812, 1166}, {2, 226, 1166}},
         .script = drawn(question3Elements), .titleCard = TitlePlace{165, 590}},
        {.page = "page0_1_4_M", .question = 4, .skips = {{2, 211, 603}},
         .script = drawn(question4Elements), .titleCard = TitlePlace{240, 960}},
        {.page = "page0_1_5_M", .question = 5, .skips = {{1, 829, 1303}, {2, 226, 1303}},
         .script = drawn(question5Elements), .titleCard = TitlePlace{220, 1275}},

        menuRow(secondSpreadMenu(), secondMenuDirections()),
        // Question 6 draws nothing: only its skips.
        {.page = "page2_3_1_M", .question = 6, .skips = {{1, 952, 1554}, {1, 1971, 2469}, {2, 479, 1554}, {2, 1971, 2469}},
         .script = {}, .titleCard = TitlePlace{1390, 345}},
        {.page = "page2_3_2_M", .question = 7, .skips = {{1, 907, 1422}, {2, 495, 1422}},
         .script = coded(question7Code, question7Windows, question7Moves), .titleCard = TitlePlace{1370, 680}},
        {.page = "page2_3_3_M", .question = 8, .skips = {{2, 487, 699}, {2, 930, 1176}, {2, 1364, 1515}, {2, 2372, 2523}},
         .script = coded(question8Code, question8Windows, question8Moves), .titleCard = TitlePlace{1360, 1060}},
        {.page = "page2_3_4_M", .question = 9,
         .skips = {{2, 431, 575}, {2, 820, 1042}, {2, 1195, 1644}, {2, 1865, 2019}, {2, 2173, 2378}},
         .script = coded(question9Code, question9Windows, question9Moves), .titleCard = TitlePlace{205, 400}},
        // The only number of two digits: its digits closer, not further apart.
        {.page = "page2_3_5_M", .question = 10, .skips = {{1, 476, 764}, {1, 1494, 1848}, {2, 476, 1848}, {2, 2537, 2837}},
         .script = coded(question10Code, question10Windows, question10Moves), .titleCard = TitlePlace{210, 1040, -10}},
    };
    // clang-format on
    return rows;
}

const PageRow* pageRow(std::string_view page) {
    for (const PageRow& row : bookRegister())
        if (row.page == page) return &row;
    return nullptr;
}

const PageRow& questionRow(int question) {
    // A menu row leaves its question at 0, so without the test on menu a request for question 0
    // would return a menu.
    for (const PageRow& row : bookRegister())
        if (!row.menu && row.question == question) return row;
    throw std::out_of_range("no question " + std::to_string(question));
}

const SpreadMenu& menuOf(int question) { return *byQuestion(menus(), question); }

const std::vector<const QuestionFrames*>& allQuestionFrames() { return derived().framesInOrder; }

const QuestionFrames& questionFrames(int question) { return byQuestion(derived().frames, question); }

// A menu or an unknown page gives nullptr, whereas questionFrames throws for a number out of
// range.
const QuestionFrames* questionFramesOf(std::string_view page) {
    const int q = questionOf(page);
    return q ? &questionFrames(q) : nullptr;
}

const QuestionScript& questionScript(int question) { return byQuestion(derived().scripts, question); }

const QuestionScript* questionScriptOf(std::string_view page) {
    const int q = questionOf(page);
    return q ? &questionScript(q) : nullptr;
}

}  // namespace zv::content
