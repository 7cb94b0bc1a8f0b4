// Every registration of the page's routines and handlers goes through here.

#include "player/question_player.hpp"
#include "stage/button.hpp"
#include "stage/scheduler.hpp"

namespace zv::player {

// Runs on each new start. The key routine stays registered afterwards, which is why
// DoIfKeyboardDown checks for itself that the page is started and on the root.
void QuestionPlayer::registerRoutines() {
    scheduler().addFrameRoutine(*this, "DoInEachFrame", [this] { DoInEachFrame(); });
    scheduler().addKeyRoutine(*this, "DoIfKeyboardDown", [this](int keyCode) { DoIfKeyboardDown(keyCode); });
}

// Wiring repeats at every start, so a button's handler must keep its routine name; a new name
// would count as a further handler.
void QuestionPlayer::onClick(std::string_view button, std::string routine, std::function<void()> handler) {
    placedAs<stage::Button>(button)->onClick(*this, std::move(routine), std::move(handler));
}

void QuestionPlayer::onOver(std::string_view button, std::string routine, std::function<void()> handler) {
    placedAs<stage::Button>(button)->onOver(*this, std::move(routine), std::move(handler));
}

}  // namespace zv::player
