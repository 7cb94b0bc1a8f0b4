#pragma once
// A small scene that stands in for the book until it exists, so that the window
// and headless back ends have something to show: a moving circle, a glowing
// curve, Persian text, a tinted marker that the arrow keys move and a button
// ("demoButton") that changes the circle's colour.

#include "stage/stage.hpp"

namespace zv::app {

void showDemoScene(stage::Stage& stage);

}  // namespace zv::app
