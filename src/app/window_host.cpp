/*
 * Runs the book in an SDL window. It opens the window, builds a RunLoop for its pixel size and
 * supplies the hooks through which the loop gets events, shows frames and keeps time. The hooks
 * refer to local variables here, so they are good only until run() returns.
 */
#include <chrono>
#include <iostream>
#include <thread>

#include "app/book_icon.hpp"
#include "app/hosts.hpp"
#include "app/run_loop.hpp"
#include "render/sdl/sdl_window.hpp"

namespace zv::app {
namespace {

// A phone held sideways: the phone edition opens as a learner would see it there,
// with room beside the page for the transport buttons. The desktop edition keeps
// the design's proportions.
constexpr stage::Size kPhoneProportions{16, 9};

}  // namespace

int runWindow(const Options& options, stage::Stage& stage, std::optional<InputScript> script,
              BookHooks book) {
    std::string error;
    std::optional<render::WindowRect> size;
    if (options.window) size = render::WindowRect{0, 0, options.window->width, options.window->height};
    const stage::Size proportions =
        options.edition == Edition::Phone ? kPhoneProportions : stage.designSize();
    auto window = render::SdlWindow::open("Zorvelan", size, proportions, error);
    if (!window) {
        std::cerr << "zorvelan: " << error << " (--headless runs without one)\n";
        return 1;
    }
    if (auto icon = drawIcon(64)) window->setIcon(*icon);
    // The frame follows the window as it was actually opened, in pixels, which need not equal the
    // size asked for.
    stage::Size px = window->pixelSize();
    RunLoop loop(options, stage, std::move(script),
                 {static_cast<int>(px.width), static_cast<int>(px.height)}, std::move(book));

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto due = start;
    HostHooks hooks;
    hooks.seconds = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    // Drains all waiting events before a tick. A quit returns at once and leaves the rest for the
    // next call; the loop counts each false as one more request to leave.
    hooks.pumpEvents = [&] {
        while (auto signal = render::forwardNextEvent(*window, stage)) {
            switch (*signal) {
                case render::WindowSignal::Quit:
                    return false;
                case render::WindowSignal::Resized: {
                    stage::Size s = window->pixelSize();
                    loop.resize(static_cast<int>(s.width), static_cast<int>(s.height));
                    break;
                }
                // The loop draws only when something changed, so an uncovered window has to be
                // refreshed here.
                case render::WindowSignal::Exposed:
                    window->refresh();
                    break;
                case render::WindowSignal::None:
                    break;
            }
        }
        return true;
    };
    hooks.showFrame = [&](const render::ImageFrame& frame) { window->present(frame); };
    // Deadlines advance by whole periods, so time spent on a tick shortens the wait: at 25 frames
    // a second, a tick that takes 30 ms sleeps about 10. If the deadline is 40 ms and the clock is
    // at 150, it is moved to 150 and the next frame is timed from there. The rate is read anew for
    // each frame.
    hooks.waitForNextFrame = [&] {
        auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / stage.scheduler().frameRate()));
        due += period;
        auto now = Clock::now();
        if (due < now - period) due = now;  // fell behind: do not rush to catch up
        std::this_thread::sleep_until(due);
    };
    return loop.run(hooks);
}

}  // namespace zv::app
