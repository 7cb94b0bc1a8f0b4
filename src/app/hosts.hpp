#pragma once
// The two ways to run the book: in an SDL window, or offscreen without a display.

#include <optional>

#include "app/input_script.hpp"
#include "app/options.hpp"
#include "stage/stage.hpp"

namespace zv::app {

// Ticks as fast as it can; the render clock is the tick count over the frame rate.
int runHeadless(const Options& options, stage::Stage& stage, std::optional<InputScript> script);

// Frames paced at the scheduler's frame rate, in a window of --window points.
int runWindow(const Options& options, stage::Stage& stage, std::optional<InputScript> script);

}  // namespace zv::app
