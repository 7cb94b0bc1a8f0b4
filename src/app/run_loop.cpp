#include "app/run_loop.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace zv::app {

RunLoop::RunLoop(const Options& options, stage::Stage& stage, std::optional<InputScript> script)
    : options_(options), stage_(stage) {
    if (options.ticks) {
        tickLimit_ = *options.ticks;
    } else if (options.headless) {
        // Enough ticks for the script to run to its end, or to show the opening spread.
        tickLimit_ = script ? std::max(1L, script->lastTick()) : long{kHeadlessTicks};
    }
    if (script)
        runner_.emplace(std::move(*script), stage,
                        [this](const std::string& f) { return screenshot(f); });
    resize(options.window.width, options.window.height);
}

void RunLoop::resize(int width, int height) {
    stage::DisplayInfo& d = stage_.display();
    d.displaySize = {static_cast<double>(width), static_cast<double>(height)};
    if (options_.screen) {
        d.screenResolution = {static_cast<double>(options_.screen->width),
                              static_cast<double>(options_.screen->height)};
    } else {
        d.screenResolution = d.displaySize;
    }
    d.fullScreenSize = d.screenResolution;
    if (!frame_ || frame_->width() != width || frame_->height() != height)
        frame_ = std::make_unique<render::ImageFrame>(width, height);
}

void RunLoop::drawFrame(double seconds) {
    renderer_.renderStage(frame_->context(), stage_, seconds);
}

std::string RunLoop::screenshot(const std::string& file) {
    return frame_->writePng(file);
}

int RunLoop::run(const HostHooks& hooks) {
    seconds_ = hooks.seconds;
    auto now = [&] { return seconds_ ? seconds_() : 0.0; };
    drawFrame(now());
    hooks.showFrame(*frame_);
    for (long tick = 1;; ++tick) {
        if (tickLimit_ && tick > *tickLimit_) break;
        if (!hooks.pumpEvents()) break;
        if (runner_) {
            auto outcome = runner_->runTick(tick);
            if (outcome == ScriptRunner::Outcome::Failed) {
                std::cerr << runner_->error() << "\n";
                return 1;
            }
            if (outcome == ScriptRunner::Outcome::Quit) break;
        }
        hooks.beforeTick();
        stage_.step();
        drawFrame(now());
        hooks.showFrame(*frame_);
        if (stage_.scheduler().exitRequested()) break;
        hooks.waitForNextFrame();
    }
    if (!options_.screenshot.empty()) {
        if (std::string e = screenshot(options_.screenshot); !e.empty()) {
            std::cerr << "zorvelan: " << e << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace zv::app
