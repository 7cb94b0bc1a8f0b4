#pragma once
// The hosting program of the desktop edition: it calls the poll entry of the page
// on show, from the book's thread, every `periodMs` (default 100). In a window the
// period is wall-clock time, at most one poll a tick; headless it is counted in
// ticks at the book's frame rate (at least one), so that a headless run with the
// same files writes the same status lines but for the clock reading.

#include <chrono>
#include <memory>
#include <optional>

#include "player/page_environment.hpp"
#include "stage/clip.hpp"
#include "stage/routine_list.hpp"

namespace zv::stage {
class Scheduler;
}
namespace zv::player {
class QuestionPlayer;
}

namespace zv::app {

class DesktopPoll {
public:
    struct Settings {
        int periodMs = 100;
        bool headless = false;  // ticks, not the wall clock
        bool right = false;     // the page is polled as a right copy (Left 0)
    };

    // The services in `environment` are the ones the pages were given.
    DesktopPoll(stage::Scheduler& scheduler, std::weak_ptr<stage::Clip> root, player::PageEnvironment environment,
                Settings settings);
    DesktopPoll(const DesktopPoll&) = delete;
    DesktopPoll& operator=(const DesktopPoll&) = delete;

    // The page or menu that the root plays: the topmost of its pages with the
    // template that is started; nullptr when none is (before the store answers,
    // or between a menu's tab click and the question's start).
    static player::QuestionPlayer* pageOnShow(const stage::Clip& root);

    // Polls that the period asked for so far.
    long polls() const { return polls_; }

private:
    void everyTick();
    bool due();
    void poll();

    stage::Scheduler& scheduler_;
    std::weak_ptr<stage::Clip> root_;
    player::PageEnvironment environment_;
    Settings settings_;
    long ticks_ = 0;
    long polls_ = 0;
    std::optional<std::chrono::steady_clock::time_point> next_;
    stage::Lifetime life_;  // last: posted polls check it
};

}  // namespace zv::app
