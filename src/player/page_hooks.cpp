// The page hooks' bodies that the template supplies, and the stop and tab-alpha
// bodies that the page classes call.

#include <string>
#include <string_view>

#include "player/question_player.hpp"
#include "shell/app_root.hpp"

namespace zv::player {

double QuestionPlayer::SelectTab(double, std::int32_t tab) { return tab; }

std::string QuestionPlayer::GptPreGptText() const { return env_.prompt ? env_.prompt(name()) : std::string(); }

// Empty for the spread menus; a question page fills it with the title card.
void QuestionPlayer::PreView() {}

void QuestionPlayer::endQuestion(std::string_view menuPage) {
    M_TrigerStop = 1;
    try {
        root().field("ButtonV")->setText("1");
    } catch (const std::exception&) {
        // The page still ends.
    }
    removeAllChildren();
    gotoAndStop(1);
    try {
        root().page(menuPage)->play();
    } catch (const std::exception&) {
        // A root without the menu leaves the page blank on frame 1.
    }
}

void QuestionPlayer::showTabAlphas(const std::vector<std::string_view>& tabButtons) {
    const bool monitor = fieldInt("DirectViewV") == 1;
    placed("selI")->setAlpha(monitor ? 0.9 : 1);
    for (std::string_view b : tabButtons) placed(b)->setAlpha(monitor ? 0.3 : 1);
}

}  // namespace zv::player
