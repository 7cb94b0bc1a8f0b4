#include "content/question_page.hpp"

#include "content/tab_tables.hpp"
#include "drawing/title_card.hpp"

namespace zv::content {

QuestionPage::QuestionPage(std::shared_ptr<const stage::Timeline> timeline,
                           const player::PageEnvironment& environment, int question)
    : BookPage(std::move(timeline), environment),
      script_(questionScript(question)),
      menu_(question <= 5 ? firstSpreadMenu().page : secondSpreadMenu().page) {}

void QuestionPage::StopFunction() { endQuestion(menu_); }

double QuestionPage::SelectTab(double, std::int32_t) { return reportTab(*this, script_); }

void QuestionPage::MultiMediaCode() { runQuestionScript(*this, script_); }

void QuestionPage::PreView() {
    if (!environment().artSource) return;
    if (auto row = drawing::titleNumberOf(name())) drawing::ShowTitleCard(*this, *environment().artSource, *row);
}

}  // namespace zv::content
