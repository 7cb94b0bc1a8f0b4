#include "player/question_player.hpp"
#include "shell/app_root.hpp"
#include "stage/numbers.hpp"

namespace zv::player {

void QuestionPlayer::DoInEachFrame() {
    PreView();
    if (MMobile == 1 && M_TrigerStop == 0) {
        // A page that the root reset before its question ended has given the bar
        // back (frameEntered) and hides it no more until its next start.
        if (started_ && !stage::firstLetterIs(fieldText("SoalJavab"), 'D')) {
            try {
                root().field("ButtonV")->setText("0");
            } catch (const std::exception&) {
                // The bar keeps its buttons; the question plays all the same.
            }
        }
        UpdateSlider();
        AdjustScreen();
        MultiMediaCode();
        // The position from before the script ran: a skip it made is judged next tick.
        if (CurrentFrame >= TotalFrames) StopFunction();
    }
    if (MMobile == 0) {
        if (currentFrame() == totalFrames()) stop();
        if (currentFrame() <= I_TotalFrames) {
            if (TextLoaded == 1 && currentFrame() > 2) {
                // Set first: a failure below is not retried in this start.
                TextLoaded = 2;
                ChangeAlpha();
                LoadLogo();
                LoadSite();
                CreateQuestionAndAnswerAndSeperatorBoxes();
            }
            if (fieldInt("StopSoundV") == 1) stop();
            UpdateSlider();
            MultiMediaCode();
            LoopKadrKaghaz();
            if (M_PreView == 0 && CurrentFrame >= TotalFrames) stop();
        } else {
            // Closing frames, at natural size at the origin; the last applied
            // placement is not touched.
            ClearQuestionAndAnswerBoxes();
            setScaleX(1);
            setScaleY(1);
            setX(0);
            setY(0);
            CloseOverlays();
        }
    }
}

void QuestionPlayer::ClearQuestionAndAnswerBoxes() {
    try {
        if (!BoxContainer || !hasChild(*BoxContainer)) return;
        while (BoxContainer->numChildren() > 0) BoxContainer->removeChildAt(0);
        removeChild(*BoxContainer);
        BoxContainer.reset();
    } catch (const std::exception&) {
        // Nothing of the bar's removal ends the loop.
    }
}

}  // namespace zv::player
