#pragma once
// What the ten question pages share on top of the page template: the stop hook that
// hands a phone back to the spread's menu, and the tab report. Each question is its
// own class (question_pages.hpp), where its script comes.

#include <memory>
#include <string_view>

#include "content/question_script.hpp"
#include "content/book_page.hpp"

namespace zv::content {

class QuestionPage : public BookPage {
public:
    QuestionPage(std::shared_ptr<const stage::Timeline> timeline, const player::PageEnvironment& environment,
                 int question);

    int question() const { return script_.tabs.question; }
    // The menu of the question's spread, which the stop hook plays.
    std::string_view menuPage() const { return menu_; }

    // Ends the question: bar buttons back, the page emptied and rewound, the menu played.
    void StopFunction() override;
    // The tab report: both arguments are ignored.
    double SelectTab(double direction, std::int32_t tab) override;
    // The question's script: its drawings of the frame on show, then its skips.
    void MultiMediaCode() override;
    // The title card, on a page that holds a preview picture.
    void PreView() override;

private:
    const QuestionScript& script_;
    std::string_view menu_;
};

}  // namespace zv::content
