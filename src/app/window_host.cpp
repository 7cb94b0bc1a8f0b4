#include <chrono>
#include <iostream>
#include <thread>

#include "app/hosts.hpp"
#include "app/run_loop.hpp"
#include "render/sdl/sdl_window.hpp"

namespace zv::app {

int runWindow(const Options& options, stage::Stage& stage, std::optional<InputScript> script,
              BookHooks book) {
    std::string error;
    std::optional<render::WindowRect> size;
    if (options.window) size = render::WindowRect{0, 0, options.window->width, options.window->height};
    auto window = render::SdlWindow::open("Zorvelan", size, stage.designSize(), error);
    if (!window) {
        std::cerr << "zorvelan: " << error << " (--headless runs without one)\n";
        return 1;
    }
    stage::Size px = window->pixelSize();
    RunLoop loop(options, stage, std::move(script),
                 {static_cast<int>(px.width), static_cast<int>(px.height)}, std::move(book));

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto due = start;
    HostHooks hooks;
    hooks.seconds = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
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
