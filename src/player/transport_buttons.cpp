#include "player/question_player.hpp"

namespace zv::player {

void QuestionPlayer::wireTransportButtons() {
    onClick("b_Pause", "PauseF", [this] { PauseF(); });
    onClick("b_Play", "PlayF", [this] { PlayF(); });
    onClick("b_NextSentense", "NextF", [this] { NextF(); });
    onClick("b_PreviousSentense", "PreviousF", [this] { PreviousF(); });
    onClick("b_Stop", "StopF", [this] { StopF(); });
}

void QuestionPlayer::PauseF() { stop(); }

// Unlike the controller's play command, the button plays whatever the refusal flags say.
void QuestionPlayer::PlayF() { play(); }

void QuestionPlayer::NextF() { NextSentence(); }

void QuestionPlayer::PreviousF() { PreviousSentence(); }

void QuestionPlayer::StopF() {
    if (fieldInt("MobileV") == 1) StopFunction();
}

}  // namespace zv::player
