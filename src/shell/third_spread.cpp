/*
 * Fits the clip to the full screen on entering frame 2 and again at each call of its frame
 * routine, through one fitter that skips unchanged values.
 */
#include "shell/third_spread.hpp"

#include "shell/app_root.hpp"
#include "shell/navigation_bar.hpp"
#include "stage/text_field.hpp"

namespace zv::shell {

ThirdSpread::ThirdSpread(std::shared_ptr<const stage::Timeline> timeline) : Clip(std::move(timeline)) {
    setFrameScript(2, [this] { setUp(); });
}

void ThirdSpread::setUp() {
    AppRoot::of(*this).scheduler().addFrameRoutine(*this, "DoInEachFrame", [this] { DoInEachFrame(); });
    fitter_.forgetHeight();
    AdjustScreen();
    // A clip starts out playing, so without this the playhead would move on and DoInEachFrame
    // would no longer set the field.
    stop();
}

void ThirdSpread::DoInEachFrame() {
    AppRoot& root = AppRoot::of(*this);
    if (currentFrame() == 2) root.field("ButtonV")->setText("1");
    AdjustScreen();
}

void ThirdSpread::AdjustScreen() {
    const auto& screen = AppRoot::of(*this).display().fullScreenSize;
    fitter_.adjust(*this, screen.width, screen.height, readFitMarkers(*this));
}

}  // namespace zv::shell
