#pragma once
// The loop that both hosts share: before each tick its scripted input, then the
// tick, then a frame when the stage changed; it ends when the book asks to exit,
// the ticks run out or the script quits. Closing the window or a SIGTERM or SIGINT
// asks the book to leave; asked again, or with the book not gone in a few
// seconds, the loop ends anyway.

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

// What the loop runs: the book or an authoring preview, already on the stage.
struct BookHooks {
    // Runs once the display is set, before the first frame: the book's first
    // frame, whose set-up fits the bar to the screen.
    std::function<void()> start = [] {};
    // The window's size, and with it the screen the book sees, changed.
    std::function<void()> screenChanged = [] {};
    // The user leaves other than through the book's exit button; the book asks to
    // exit when it is done. Unset: the run ends at once.
    std::function<void()> leave;
};

class RunLoop {
  public:
    // The display is set for a frame of `frameSize` pixels.
    RunLoop(const Options& options, stage::Stage& stage, std::optional<InputScript> script,
            PixelSize frameSize, BookHooks book);

    // The window's pixel size changed: the display and, unless --screen fixed it,
    // the screen follow it.
    void resize(int width, int height);

    // Exit status: 0 when the run ended normally, 1 when a scripted command or the
    // final screenshot failed (the reason is on stderr).
    int run(const HostHooks& hooks);

    // Frames drawn so far; a frame is drawn only when it would differ from the last.
    long framesDrawn() const { return framesDrawn_; }

  private:
    bool drawIfNeeded(double seconds);
    std::string screenshot(const std::string& file);

    const Options& options_;
    stage::Stage& stage_;
    BookHooks book_;
    std::optional<ScriptRunner> runner_;
    std::optional<long> tickLimit_;
    render::Renderer renderer_;
    std::unique_ptr<render::ImageFrame> frame_;
    long framesDrawn_ = 0;
    bool started_ = false;
};

}  // namespace zv::app
