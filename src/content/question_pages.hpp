#pragma once
// The ten question pages, questions 1 to 10 of the two spreads. Until a question's
// script comes, its MultiMediaCode is the template's empty one.

#include "content/question_page.hpp"

namespace zv::content {

template <int Number>
class QuestionOf : public QuestionPage {
public:
    QuestionOf(std::shared_ptr<const stage::Timeline> timeline, const player::PageEnvironment& environment)
        : QuestionPage(std::move(timeline), environment, Number) {}
};

// First spread: page0_1_1_M to page0_1_5_M.
class Question1 final : public QuestionOf<1> { using QuestionOf::QuestionOf; };
class Question2 final : public QuestionOf<2> { using QuestionOf::QuestionOf; };
class Question3 final : public QuestionOf<3> { using QuestionOf::QuestionOf; };
class Question4 final : public QuestionOf<4> { using QuestionOf::QuestionOf; };
class Question5 final : public QuestionOf<5> { using QuestionOf::QuestionOf; };
// Second spread: page2_3_1_M to page2_3_5_M.
class Question6 final : public QuestionOf<6> { using QuestionOf::QuestionOf; };
class Question7 final : public QuestionOf<7> { using QuestionOf::QuestionOf; };
class Question8 final : public QuestionOf<8> { using QuestionOf::QuestionOf; };
class Question9 final : public QuestionOf<9> { using QuestionOf::QuestionOf; };
class Question10 final : public QuestionOf<10> { using QuestionOf::QuestionOf; };

}  // namespace zv::content
