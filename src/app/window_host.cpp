#include <chrono>
#include <iostream>
#include <thread>

#include "app/hosts.hpp"
#include "app/run_loop.hpp"
#include "render/sdl/sdl_window.hpp"

namespace zv::app {

int runWindow(const Options& options, stage::Stage& stage, std::optional<InputScript> script) {
    std::string error;
    auto window =
        render::SdlWindow::open("Zorvelan", options.window.width, options.window.height, error);
    if (!window) {
        std::cerr << "zorvelan: " << error << " (--headless runs without one)\n";
        return 1;
    }
    Options sized = options;
    stage::Size px = window->pixelSize();
    sized.window = {static_cast<int>(px.width), static_cast<int>(px.height)};
    RunLoop loop(sized, stage, std::move(script));

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto due = start;
    HostHooks hooks;
    hooks.seconds = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    hooks.pumpEvents = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (render::forwardEvent(e, *window, stage)) {
                case render::WindowSignal::Quit:
                    return false;
                case render::WindowSignal::Resized: {
                    stage::Size s = window->pixelSize();
                    loop.resize(static_cast<int>(s.width), static_cast<int>(s.height));
                    break;
                }
                case render::WindowSignal::None:
                    break;
            }
        }
        return true;
    };
    hooks.showFrame = [&](const render::ImageFrame& frame) { window->present(frame); };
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
