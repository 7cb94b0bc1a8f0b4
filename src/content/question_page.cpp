#include "content/question_page.hpp"

#include "content/tab_tables.hpp"
#include "stage/numbers.hpp"

namespace zv::content {

QuestionPage::QuestionPage(std::shared_ptr<const stage::Timeline> timeline,
                           const player::PageEnvironment& environment, int question)
    : BookPage(std::move(timeline), environment),
      report_(tabReportOf(question)),
      menu_(question <= 5 ? firstSpreadMenu().page : secondSpreadMenu().page) {}

void QuestionPage::StopFunction() { endQuestion(menu_); }

double QuestionPage::SelectTab(double, std::int32_t) {
    if (auto tab = reportedTab(report_, ExplainType)) setFieldText("m_TabNum", stage::numberToText(*tab));
    setFieldText("m_TabNumG", stage::numberToText(report_.group));
    return fieldInt("m_TabNum");
}

}  // namespace zv::content
