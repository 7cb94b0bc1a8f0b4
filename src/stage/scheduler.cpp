#include "stage/scheduler.hpp"

#include "stage/clip.hpp"
#include "stage/container.hpp"

namespace zv::stage {
namespace {
// A script that keeps jumping between frames would never return; past this many
// scripts in one drain the rest wait for the next piece of work.
constexpr std::size_t kMaxScriptsPerDrain = 100000;

bool isUnder(const DisplayObject& object, const DisplayObject& root) {
    for (const DisplayObject* o = &object; o != nullptr; o = o->parent())
        if (o == &root) return true;
    return false;
}
}  // namespace

void Scheduler::post(std::function<void()> event) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    wake_.notify_all();
}

bool Scheduler::waitForEvents(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, timeout, [this] { return !events_.empty(); });
}

bool Scheduler::idle() const {
    std::lock_guard lock(mutex_);
    return events_.empty() && frameScripts_.empty();
}

std::size_t Scheduler::processEvents() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(events_);
    }
    for (auto& e : batch) runGuarded(e);
    return batch.size();
}

void Scheduler::guardedCall(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        // The boundary: that run ends here; the next event runs it again.
        ++failures_;
    }
}

void Scheduler::runGuarded(const std::function<void()>& work) {
    guardedCall(work);
    drainFrameScripts();
}

void Scheduler::queueFrameScript(std::shared_ptr<Clip> clip, int frame) {
    frameScripts_.emplace_back(std::move(clip), frame);
}

void Scheduler::drainFrameScripts() {
    if (draining_) return;  // the outer drain picks up what a script queues
    draining_ = true;
    std::size_t ran = 0;
    while (!frameScripts_.empty() && ran++ < kMaxScriptsPerDrain) {
        auto [clip, frame] = std::move(frameScripts_.front());
        frameScripts_.pop_front();
        guardedCall([&] { clip->runFrameScript(frame); });
    }
    draining_ = false;
}

void Scheduler::deliverKey(int keyCode) {
    keyRoutines_.runAll([&](const auto& routine) { runGuarded([&] { routine(keyCode); }); });
}

void Scheduler::tick(DisplayObject& root) {
    // (1) routines are only appended until a run drops some, so the snapshot is their count
    const std::size_t snapshot = frameRoutines_.size();
    // (2) every playing clip one frame on; entered frames queue their scripts
    std::vector<std::shared_ptr<Clip>> playing;
    forEachInTree(root, [&](DisplayObject& o) {
        if (o.kind() == ObjectKind::Clip) {
            auto& clip = static_cast<Clip&>(o);
            if (clip.isPlaying()) playing.push_back(std::static_pointer_cast<Clip>(clip.shared_from_this()));
        }
    });
    for (auto& clip : playing) {
        // An earlier clip's frame may have taken this one off the tree.
        if (isUnder(*clip, root)) guardedCall([&] { clip->advance(); });
    }
    // (3) the scripts of the entered frames, in the order entered
    drainFrameScripts();
    // (4) the routines, in order of first registration
    frameRoutines_.runFirst(snapshot, [this](const auto& routine) { runGuarded(routine); });
    ++ticks_;
}

}  // namespace zv::stage
