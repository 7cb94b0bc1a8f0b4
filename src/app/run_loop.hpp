#pragma once
// The loop that both hosts share: before each tick its scripted input, then the
// tick, then the frame; it ends when the book asks to exit, the host says the
// window closed, the ticks run out or the script quits.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/options.hpp"
#include "app/script_runner.hpp"
#include "render/image_frame.hpp"
#include "render/renderer.hpp"
#include "stage/stage.hpp"

namespace zv::app {

struct HostHooks {
    // Handles window events; false when the window was closed.
    std::function<bool()> pumpEvents = [] { return true; };
    std::function<void(const render::ImageFrame&)> showFrame = [](const render::ImageFrame&) {};
    // Waits until the next frame is due.
    std::function<void()> waitForNextFrame = [] {};
    // Runs at the start of each tick, before its scripted input is queued.
    std::function<void()> beforeTick = [] {};
    // The render clock in seconds.
    std::function<double()> seconds;
};

class RunLoop {
  public:
    RunLoop(const Options& options, stage::Stage& stage, std::optional<InputScript> script);

    // The window's pixel size changed: the display and, unless --screen fixed it,
    // the screen follow it.
    void resize(int width, int height);

    // Exit status: 0 when the run ended normally, 1 when a scripted command or the
    // final screenshot failed (the reason is on stderr).
    int run(const HostHooks& hooks);

  private:
    void drawFrame(double seconds);
    std::string screenshot(const std::string& file);

    const Options& options_;
    stage::Stage& stage_;
    std::optional<ScriptRunner> runner_;
    std::optional<long> tickLimit_;
    render::Renderer renderer_;
    std::unique_ptr<render::ImageFrame> frame_;
    std::function<double()> seconds_;
    double lastSeconds_ = 0;
    bool frameDrawn_ = false;
};

}  // namespace zv::app
