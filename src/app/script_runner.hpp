#pragma once
// Carries out an input script during a run: before each tick, the steps of the
// drags under way, then that tick's clicks, drags, keys, screenshots and quit.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/input_script.hpp"
#include "stage/stage.hpp"

namespace zv::app {

// The centre of the topmost object of that name that is on the stage and drawn
// (visible, with a usable scale, down from the root), in window pixels.
std::optional<stage::Point> clickPointOf(const stage::Stage& stage, const std::string& name);

class ScriptRunner {
  public:
    // Writes the frame now shown to a PNG file; returns an error, or "" when written.
    using Screenshot = std::function<std::string(const std::string& file)>;

    ScriptRunner(InputScript script, stage::Stage& stage, Screenshot screenshot);

    enum class Outcome { Continue, Quit, Failed };
    // Runs every command of `tick` in file order. Input is queued on the stage
    // and handled by its next step. On failure, `error()` says why.
    Outcome runTick(long tick);
    const std::string& error() const { return error_; }
    long lastTick() const { return script_.lastTick(); }

  private:
    struct Drag {
        stage::Point from;  // window pixels
        double dx, dy;
        long pressTick;
    };
    // Moves or releases each drag under way; drops the released ones.
    void stepDrags(long tick);

    InputScript script_;
    stage::Stage& stage_;
    Screenshot screenshot_;
    std::size_t next_ = 0;
    std::vector<Drag> drags_;
    std::string error_;
};

}  // namespace zv::app
