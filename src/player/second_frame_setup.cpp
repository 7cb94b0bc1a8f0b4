#include "player/question_player.hpp"
#include "shell/app_root.hpp"
#include "stage/numbers.hpp"

namespace zv::player {

void QuestionPlayer::resetFields() {
    static_cast<PageState&>(*this) = PageState{};
    freshStart();
    I_TotalFrames = fieldInt("i_TotalFrames");
    const auto& screen = display().fullScreenSize;
    setFieldText("m_width", stage::numberToText(screen.width));
    setFieldText("m_hight", stage::numberToText(screen.height));
}

void QuestionPlayer::holdAtStart() {
    holding_ = true;
    try {
        gotoAndPlay(2);
    } catch (...) {
        holding_ = false;
        throw;
    }
    holding_ = false;
}

void QuestionPlayer::SecondFrameSetUp() {
    // The title card's own return to frame 2 is no new start: its count runs on.
    if (heldEntries_ > 0) {
        --heldEntries_;
        return;
    }
    try {
        if (stage::readInt(root().field("m_Mobile")->text()) == 1) setFieldText("MobileV", "1");
    } catch (const std::exception&) {
        // Without the root's switch the page's own MobileV decides.
    }
    registerRoutines();
    started_ = true;
    // The fresh state brings a zero content region (and the page class's fresh
    // state); what the previous run left on the page stays there.
    resetFields();
    Type = pageTypeOf(fieldText("m_Type"));

    std::int32_t mobile = fieldInt("MobileV");
    if (mobile == 1) {
        MMobile = 1;
        AdjustMobileScreen();
    } else if (mobile == 0) {
        MMobile = 0;
        leftSide = placed("LeftSideMonitor")->x();
        rightSide = placed("RightSideMonitor")->x();
        upSide = placed("UpSideMonitor")->y();
        downSide = placed("DownSideMonitor")->y();
    }
    M_PreView = childByName(kPreviewPicture) ? 1 : 0;
    wireTransportButtons();

    AdjustScreen();
    DoOnlyInFirstFrame();
    AdjustScreen();
    PreView();
    DoOnlyInFirstFrame();

    if (fieldInt("MobileV") == 0) {
        TabN = SelectTab(0, Type == 3 ? 1 : 0);
        DoOnlyInFirstFrame();
        ReadTextFile();
    }
    finishSetUp();
}

}  // namespace zv::player
