#pragma once
// The static third spread: it fits itself to the screen on every tick and keeps the
// bar's buttons shown while it stands on its second frame.

#include <memory>

#include "shell/screen_fitting.hpp"
#include "stage/clip.hpp"

namespace zv::shell {

class AppRoot;

class ThirdSpread : public stage::Clip {
public:
    explicit ThirdSpread(std::shared_ptr<const stage::Timeline> timeline);

    void setUp();  // each time the playhead enters the second frame
    void DoInEachFrame();
    void AdjustScreen();


private:
    ScreenFitter fitter_;
};

}  // namespace zv::shell
