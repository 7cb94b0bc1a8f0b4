/*
 * Fixes a question's script, menu and title card at construction, so that the hooks only hand
 * these stored values to shared functions.
 */
#include "content/question_page.hpp"

#include "content/book_register.hpp"

namespace zv::content {
namespace {

// Gives no title card for a question whose register row has none; PreView then draws nothing. The
// question number itself is the number that the card shows.
std::optional<drawing::TitleNumber> titleOf(int question) {
    const PageRow& row = questionRow(question);
    if (!row.titleCard) return std::nullopt;
    return drawing::TitleNumber{static_cast<double>(question), row.titleCard->x, row.titleCard->y,
                                row.titleCard->spacing};
}

}  // namespace

QuestionPage::QuestionPage(std::shared_ptr<const stage::Timeline> timeline,
                           const player::PageEnvironment& environment, int question)
    : BookPage(std::move(timeline), environment),
      script_(questionScript(question)),
      menu_(menuOf(question).page),
      title_(titleOf(question)) {}

void QuestionPage::StopFunction() { endQuestion(menu_); }

double QuestionPage::SelectTab(double, std::int32_t) { return reportTab(*this, script_); }

void QuestionPage::MultiMediaCode() { runQuestionScript(*this, script_); }

void QuestionPage::PreView() {
    if (environment().artSource && title_) drawing::ShowTitleCard(*this, *environment().artSource, *title_);
}

}  // namespace zv::content
