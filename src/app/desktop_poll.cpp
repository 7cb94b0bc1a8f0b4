#include "app/desktop_poll.hpp"

#include <cmath>

#include "link/controller_link.hpp"
#include "player/question_player.hpp"
#include "stage/scheduler.hpp"

namespace zv::app {

DesktopPoll::DesktopPoll(stage::Scheduler& scheduler, std::weak_ptr<stage::Clip> root,
                         player::PageEnvironment environment, Settings settings)
    : scheduler_(scheduler), root_(std::move(root)), environment_(std::move(environment)), settings_(settings) {
    scheduler_.addFrameRoutine(life_, "DesktopPoll", [this] { everyTick(); });
}

player::QuestionPlayer* DesktopPoll::pageOnShow(const stage::Clip& root) {
    const auto& children = root.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* page = dynamic_cast<player::QuestionPlayer*>(it->get());
        if (page && page->startedSinceReset()) return page;
    }
    return nullptr;
}

void DesktopPoll::everyTick() {
    auto root = root_.lock();
    if (!root) return;
    // A start sets Left back to 1; the right copy is marked again before anything
    // of that start reads it: its read completes after this tick.
    if (settings_.right)
        if (auto* page = pageOnShow(*root)) page->Left = 0;
    if (!due()) return;
    ++polls_;
    // Between ticks, like every other event of the book.
    scheduler_.post([weak = life_.watch(this)] {
        if (auto self = weak.lock()) self->poll();
    });
}

bool DesktopPoll::due() {
    const long period = std::max(1, settings_.periodMs);
    if (settings_.headless) {
        const long ticks = std::max(1L, std::lround(period * scheduler_.frameRate() / 1000.0));
        return ++ticks_ % ticks == 0;
    }
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    if (!next_) next_ = now;
    if (now < *next_) return false;
    *next_ += std::chrono::milliseconds(period);
    if (*next_ <= now) next_ = now + std::chrono::milliseconds(period);  // fell behind: no burst
    return true;
}

void DesktopPoll::poll() {
    auto root = root_.lock();
    if (!root) return;
    player::QuestionPlayer* page = pageOnShow(*root);
    if (!page) return;
    if (settings_.right) page->Left = 0;
    link::ExternalCallFunction(*page, environment_);
}

}  // namespace zv::app
