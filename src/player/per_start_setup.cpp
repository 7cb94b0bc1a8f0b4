/*
 * Brings the page to its start look for the current mode. SecondFrameSetUp runs it two or three
 * times per start, so each step has to bear repeating.
 */
#include "player/question_player.hpp"
#include "shell/app_root.hpp"
#include "stage/numbers.hpp"

namespace zv::player {

void QuestionPlayer::DoOnlyInFirstFrame() {
    M_TrigerStop = 0;
    // Has to be read before the bar is built, since buildSentenceTable takes ExplainType as its
    // variant.
    ExplainType = stage::readInt(root().field("m_ExplainType")->text());
    ChangeAlpha();
    for (const char* name : {"WebSitePlaceMonitor", "WebSitePlaceDevice", "LogoPlaceMonitor", "LogoPlaceDevice",
                             "Beam1", "Beam2", "Beam3", "Beam4", "EnglishText", "PersianText", "ArabicText"})
        placed(name)->setVisible(false);
    if (fieldInt("MobileV") == 0) {
        for (const char* name :
             {"backgroundS", "b_PreviousSentense", "b_NextSentense", "b_Play", "b_Pause", "b_Stop"})
            placed(name)->setVisible(false);
    }
    if (fieldInt("MobileV") == 1) {
        placed("WebsitePlaceMobile")->setAlpha(1);
        LoadLogo();
        CreateQuestionAndAnswerAndSeperatorBoxes();
    }
}

}  // namespace zv::player
