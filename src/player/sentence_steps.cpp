#include <algorithm>

#include "player/question_player.hpp"
#include "player/sentence_table.hpp"
#include "stage/key_codes.hpp"
#include "stage/numbers.hpp"

namespace zv::player {

namespace {
// Both refusal flags set: no sentence jumps.
bool refused(const QuestionPlayer& p) { return p.fieldInt("LoopKaghazV") != 0 && p.fieldInt("TozihPayeeeV") != 0; }
}  // namespace

// A held page lands stopped.
void QuestionPlayer::goToSentenceFrame(int frame) {
    if (fieldInt("StopSoundV") == 1) gotoAndStop(frame);
    else gotoAndPlay(frame);
}

void QuestionPlayer::NextSentence() {
    if (refused(*this)) return;
    auto c = sentenceAt(*this, CurrentFrame, static_cast<std::ptrdiff_t>(NumberOfLabels) - 2);
    if (!c) return;
    goToSentenceFrame(BeginFrame[*c + 1]);
}

void QuestionPlayer::PreviousSentence() {
    if (refused(*this)) return;
    auto c = sentenceAt(*this, CurrentFrame, static_cast<std::ptrdiff_t>(NumberOfLabels) - 1);
    if (!c) return;
    if (*c > 0) {
        goToSentenceFrame(BeginFrame[*c - 1] + 1);
        return;
    }
    // In the first sentence: five frames in, or the last frame when the timeline is shorter.
    const int target = std::min(BeginFrame[0] + 5, totalFrames());
    if (RunOnLineClass == 0) {
        goToSentenceFrame(target);
    } else if (RunOnLineClass == 1 && DirectView == 1) {
        gotoAndStop(target);
        PlayingState = 3;
    }
}

void QuestionPlayer::DoIfKeyboardDown(int keyCode) {
    // Registered for good: a page that is off the stage, or reset and not started
    // again, must not step under the page on show.
    if (!started_ || !onRoot()) return;
    if (fieldInt("MobileV") != 0) return;
    const std::int32_t form = fieldInt("DetectFormV");
    if (form == 1) {
        int direction = keyCode == stage::keys::Left    ? 1
                        : keyCode == stage::keys::Right ? 2
                        : keyCode == stage::keys::Up    ? 3
                        : keyCode == stage::keys::Down  ? 4
                                                        : 0;
        if (direction != 0) TabN = SelectTab(direction, stage::toInt32(TabN));
    } else if (form == 0) {
        if (keyCode == stage::keys::Left) PreviousSentence();
        else if (keyCode == stage::keys::Right) NextSentence();
    }
}

}  // namespace zv::player
