// The page hooks' bodies that the template supplies, and the operations that every
// page shares for its overlays and fast steps.

#include "player/question_player.hpp"
#include "shell/app_root.hpp"

namespace zv::player {

double QuestionPlayer::SelectTab(double, std::int32_t tab) { return tab; }

// Empty for the spread menus; a question page fills it with the title card
// (drawing/title_card.hpp).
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

void QuestionPlayer::LoadLogo() {
    if (MMobile == 1) {
        // One more piece of art at each call; none is kept or removed here.
        try {
            if (!env_.art) return;
            stage::ObjectPtr logo = env_.art("Logo_Persian");
            if (!logo) return;
            stage::ObjectPtr place = placed("LogoPlaceMonitor");
            const double scale = fieldReal("m_ScaleLogoMonitor");
            logo->setX(place->x());
            logo->setY(place->y());
            logo->setScaleX(scale);
            logo->setScaleY(scale);
            addChild(logo);
        } catch (const std::exception&) {
            // No art, no logo.
        }
    }
    // The desktop's logo file comes with the overlay files.
}

// The site-address file comes with the overlay files.
void QuestionPlayer::LoadSite() {}

// The controller's five-sentence steps come with the command dispatch.
void QuestionPlayer::FastNextSentence() {}
void QuestionPlayer::FastPreviousSentence() {}

}  // namespace zv::player
