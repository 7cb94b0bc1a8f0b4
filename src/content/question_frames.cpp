/*
 * Builds one table per question and finds a table by its page name. Windows come from a question's
 * element list through windowsOf, or from its own windows function where script code does the
 * drawing, so they follow changes there; the skip ranges are written out here. Each table is a
 * function-local static built on first use, and its moves stay empty.
 */
#include "content/question_frames.hpp"

#include "content/question_1.hpp"
#include "content/question_2.hpp"
#include "content/question_3.hpp"
#include "content/question_4.hpp"
#include "content/question_5.hpp"
#include "content/question_7.hpp"
#include "content/question_8.hpp"
#include "content/question_9.hpp"
#include "content/question_10.hpp"

namespace zv::content {

const QuestionFrames& question1Frames() {
    static const QuestionFrames t{1, "page0_1_1_M", {}, windowsOf(question1Elements())};
    return t;
}

const QuestionFrames& question2Frames() {
    static const QuestionFrames t{2, "page0_1_2_M", {}, windowsOf(question2Elements())};
    return t;
}

const QuestionFrames& question3Frames() {
    // Both skips land on 1166, the frame right after the last element window ends.
    static const QuestionFrames t{3, "page0_1_3_M", {{1, 812, 1166}, {2, 226, 1166}}, windowsOf(question3Elements())};
    return t;
}

const QuestionFrames& question4Frames() {
    static const QuestionFrames t{4, "page0_1_4_M", {{2, 211, 603}}, windowsOf(question4Elements())};
    return t;
}

const QuestionFrames& question5Frames() {
    // Either skip covers the element's whole window, 994 to 1302, so variants 1 and 2 pass over
    // the arrow and the number.
    static const QuestionFrames t{5, "page0_1_5_M", {{1, 829, 1303}, {2, 226, 1303}}, windowsOf(question5Elements())};
    return t;
}

const QuestionFrames& question6Frames() {
    static const QuestionFrames t{
        6, "page2_3_1_M", {{1, 952, 1554}, {1, 1971, 2469}, {2, 479, 1554}, {2, 1971, 2469}}, {}};
    return t;
}

const QuestionFrames& question7Frames() {
    static const QuestionFrames t{7,
                                  "page2_3_2_M",
                                  {{1, 907, 1422}, {2, 495, 1422}},
                                  question7Windows()};
    return t;
}

const QuestionFrames& question8Frames() {
    // The last skip starts inside the reader's fifth window, 2083 to 2522, and cuts its second
    // rise short after frame 2371.
    static const QuestionFrames t{
        8,
        "page2_3_3_M",
        {{2, 487, 699}, {2, 930, 1176}, {2, 1364, 1515}, {2, 2372, 2523}},
        question8Windows()};
    return t;
}

const QuestionFrames& question9Frames() {
    // The skip from 2173 takes the last four frames of window 7, which ends on 2176, along with
    // the whole of window 8.
    static const QuestionFrames t{
        9,
        "page2_3_4_M",
        {{2, 431, 575}, {2, 820, 1042}, {2, 1195, 1644}, {2, 1865, 2019}, {2, 2173, 2378}},
        question9Windows()};
    return t;
}

const QuestionFrames& question10Frames() {
    static const QuestionFrames t{10,
                                  "page2_3_5_M",
                                  {{1, 476, 764}, {1, 1494, 1848}, {2, 476, 1848}, {2, 2537, 2837}},
                                  question10Windows()};
    return t;
}

// The first call builds all ten tables; the pointers stay valid because each table is static.
const std::vector<const QuestionFrames*>& allQuestionFrames() {
    static const std::vector<const QuestionFrames*> all = {
        &question1Frames(), &question2Frames(), &question3Frames(), &question4Frames(),
        &question5Frames(), &question6Frames(), &question7Frames(), &question8Frames(),
        &question9Frames(), &question10Frames()};
    return all;
}

const QuestionFrames* questionFramesOf(std::string_view page) {
    for (const auto* q : allQuestionFrames())
        if (q->page == page) return q;
    return nullptr;
}

}  // namespace zv::content
