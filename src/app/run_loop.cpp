/*
 * Drives the stage tick by tick and keeps one frame up to date with it. The constructor settles
 * the tick limit and sizes the display, then run() starts the book and repeats a fixed order:
 * events, leave requests, beforeTick, script, stage step, drawing, waiting. Script commands
 * therefore see the stage and frame as the previous tick left them. Every normal end passes
 * through the final screenshot, while a failed script command returns before it.
 */
#include "app/run_loop.hpp"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "app/leave_signals.hpp"
#include "stage/printable.hpp"

namespace zv::app {
RunLoop::RunLoop(const Options& options, stage::Stage& stage, std::optional<InputScript> script,
                 PixelSize frameSize, BookHooks book)
    : options_(options), stage_(stage), book_(std::move(book)) {
    // An explicit --ticks wins even over a script: with --ticks 5, commands for tick 6 and later
    // never run. In a window without --ticks the limit stays unset and the loop has no last tick.
    if (options.ticks) {
        tickLimit_ = *options.ticks;
    } else if (options.headless) {
        // Enough ticks for the script to run to its end, or to show the opening spread.
        tickLimit_ = script ? std::max(1L, script->lastTick()) : long{kHeadlessTicks};
    }
    if (script)
        runner_.emplace(std::move(*script), stage,
                        [this](const std::string& f) { return screenshot(f); });
    // Creates the frame that drawing and screenshots dereference. started_ is still false here, so
    // the book hears of no change before its start hook has run.
    resize(frameSize.width, frameSize.height);
}

void RunLoop::resize(int width, int height) {
    stage::DisplayInfo& d = stage_.display();
    stage::Size screenBefore = d.fullScreenSize;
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
    // With --screen the screen size stays the same however the window is resized, so the book is
    // not called.
    if (started_ && !(d.fullScreenSize == screenBefore)) book_.screenChanged();
}

bool RunLoop::drawIfNeeded(double seconds) {
    // Moving content in the last frame keeps frames coming even when the stage itself reports no
    // change.
    if (!stage_.needsDrawing() && !renderer_.drewMovingContent()) return false;
    renderer_.renderStage(*frame_, stage_, seconds);
    stage_.markDrawn();
    ++framesDrawn_;
    return true;
}

std::string RunLoop::screenshot(const std::string& file) {
    return frame_->writePng(file);
}

int RunLoop::run(const HostHooks& hooks) {
    using Clock = std::chrono::steady_clock;
    book_.start();
    started_ = true;
    auto now = [&] { return hooks.seconds ? hooks.seconds() : 0.0; };
    if (drawIfNeeded(now())) hooks.showFrame(*frame_);
    int closes = 0, leavesHandled = 0;
    std::optional<Clock::time_point> leaveBy;
    for (long tick = 1;; ++tick) {
        if (tickLimit_ && tick > *tickLimit_) break;
        if (!hooks.pumpEvents()) ++closes;
        int leaves = closes + leaveSignalCount();
        // The first close makes leaves 1, calls the book and sets the deadline; a second makes it
        // 2 and ends the loop. Two requests that arrive before the same check count as one,
        // because leavesHandled takes the whole sum.
        if (leaves > leavesHandled) {
            if (leavesHandled > 0 || !book_.leave) break;  // asked again: no more waiting
            leavesHandled = leaves;
            book_.leave();
            leaveBy = Clock::now() + kLeaveBound;
        } else if (leaveBy && Clock::now() > *leaveBy) {
            break;
        }
        // Before the script's input: an answer that arrives now is queued ahead of
        // it on every run, not only on those where the worker was quick.
        hooks.beforeTick();
        if (runner_) {
            auto outcome = runner_->runTick(tick);
            if (outcome == ScriptRunner::Outcome::Failed) {
                std::cerr << stage::printable(runner_->error()) << "\n";
                return 1;
            }
            if (outcome == ScriptRunner::Outcome::Quit) break;
        }
        stage_.step();
        if (drawIfNeeded(now())) hooks.showFrame(*frame_);
        // Tested after drawing, so the frame of the book's last tick is still shown and is what
        // --screenshot writes.
        if (stage_.scheduler().exitRequested()) break;
        hooks.waitForNextFrame();
    }
    if (!options_.screenshot.empty()) {
        if (std::string e = screenshot(options_.screenshot); !e.empty()) {
            std::cerr << "zorvelan: " << stage::printable(e) << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace zv::app
