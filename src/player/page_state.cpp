#include "player/page_state.hpp"

#include "player/question_player.hpp"
#include "shell/app_root.hpp"
#include "stage/numbers.hpp"

namespace zv::player {

double pageTypeOf(std::string_view mType) {
    static constexpr char letters[] = {'L', 'R', 'B', 'P', 'E'};
    for (int i = 0; i < 5; ++i)
        if (stage::firstLetterIs(mType, letters[i])) return i + 1;
    return 0;
}

QuestionPlayer::QuestionPlayer(std::shared_ptr<const stage::Timeline> timeline, PageEnvironment environment)
    : Clip(std::move(timeline)), env_(std::move(environment)) {
    setFrameScript(2, [this] { SecondFrameSetUp(); });
}

std::shared_ptr<stage::TextField> QuestionPlayer::field(std::string_view name) const {
    return placedAs<stage::TextField>(name);
}

std::string QuestionPlayer::fieldText(std::string_view name) const { return field(name)->text(); }

std::int32_t QuestionPlayer::fieldInt(std::string_view name) const { return stage::readInt(fieldText(name)); }

double QuestionPlayer::fieldReal(std::string_view name) const { return stage::readReal(fieldText(name)); }

void QuestionPlayer::setFieldText(std::string_view name, std::string text) { field(name)->setText(std::move(text)); }

shell::AppRoot& QuestionPlayer::root() const { return shell::AppRoot::of(*this); }

bool QuestionPlayer::onRoot() const {
    for (const stage::DisplayObject* o = parent(); o != nullptr; o = o->parent())
        if (dynamic_cast<const shell::AppRoot*>(o)) return true;
    return false;
}

stage::DisplayInfo& QuestionPlayer::display() const { return root().display(); }

stage::Scheduler& QuestionPlayer::scheduler() const { return root().scheduler(); }

void QuestionPlayer::frameEntered(int frame) {
    // Frame 1 is where a reset page stands: the page waits for its next start.
    if (frame == 1) {
        // Reset (stopped there) while its question played on a phone: the bar gets
        // its buttons back as a stop would give them, or the learner could neither
        // turn the spread nor leave.
        try {
            if (started_ && !isPlaying() && MMobile == 1 && M_TrigerStop == 0 &&
                !stage::firstLetterIs(fieldText("SoalJavab"), 'D'))
                root().field("ButtonV")->setText("1");
        } catch (const std::exception&) {
            // The bar keeps what it shows; the reset goes on.
        }
        started_ = false;
    }
    if (frame == 2 && holding_) ++heldEntries_;
}

}  // namespace zv::player
