#pragma once
// The page class of every question: on top of the page template, its script, the
// stop hook that hands a phone back to the spread's menu, the tab report and the
// title card, each as the question's row of the register gives it.

#include <memory>
#include <optional>
#include <string_view>

#include "content/book_page.hpp"
#include "content/question_script.hpp"
#include "drawing/title_card.hpp"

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
    // The title card, on a page that holds a preview picture, from the host's art.
    void PreView() override;

private:
    const QuestionScript& script_;
    std::string_view menu_;
    std::optional<drawing::TitleNumber> title_;
};

}  // namespace zv::content
