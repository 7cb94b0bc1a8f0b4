#pragma once
// The bar that stays on screen: previous and next spread, exit, the spread number.
// It mirrors the root's spread number and `ButtonV` on every tick, and fits itself
// to the screen once, at launch.

#include <memory>

#include "shell/screen_fitting.hpp"
#include "stage/clip.hpp"

namespace zv::shell {

class AppRoot;

class NavigationBar : public stage::Clip {
public:
    explicit NavigationBar(std::shared_ptr<const stage::Timeline> timeline);

    void setUp();
    void DoInEachFrame();
    void AdjustScreen();

    void NextPageF();
    void PreviousPageF();
    void ExitF();


private:
    AppRoot& root() const;
    ScreenFitter fitter_;
};

// The markers of a clip that fits itself, read from its placed marker objects.
FitMarkers readFitMarkers(const stage::Clip& clip);

}  // namespace zv::shell
