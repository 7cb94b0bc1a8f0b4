#pragma once
// The two ways to run the book: in an SDL window, or offscreen without a display.

#include <optional>

#include "app/input_script.hpp"
#include "app/options.hpp"
#include "app/run_loop.hpp"
#include "stage/stage.hpp"

namespace zv::app {

// Ticks as fast as it can; the render clock is the tick count over the frame rate.
int runHeadless(const Options& options, stage::Stage& stage, std::optional<InputScript> script,
                BookHooks book);

// Frames paced at the scheduler's frame rate, in a window of --window points or,
// without it, one sized from the screen.
int runWindow(const Options& options, stage::Stage& stage, std::optional<InputScript> script,
              BookHooks book);

}  // namespace zv::app
