#include "stage/scheduler.hpp"

#include <exception>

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

void Scheduler::post(std::function<void()> event, const char* routine) {
    {
        std::lock_guard lock(mutex_);
        events_.emplace_back(std::move(event), routine);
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
    decltype(events_) batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(events_);
    }
    for (auto& [event, routine] : batch) runGuarded(event, routine);
    return batch.size();
}

template <class Name>
void Scheduler::guardedCall(const std::function<void()>& work, const Name& routine) {
    try {
        work();
    } catch (...) {
        // The boundary: that run ends here; the next event runs it again.
        ++failures_;
        try {
            caught(routine());
        } catch (...) {
            // Out of memory for the name: the failure is still counted.
        }
    }
}

// Inside the boundary's handler: the failure is the exception being handled.
void Scheduler::caught(std::string routine) {
    std::string message;
    try {
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "an exception that is not a std::exception";
    }
    lastFailure_ = {std::move(routine), std::move(message)};
    if (failureLog_) failureLog_(lastFailure_);
}

void Scheduler::runGuarded(const std::function<void()>& work, std::string_view routine) {
    guardedCall(work, [routine] { return std::string(routine); });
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
        // Named copies, not a structured binding: clang 14 cannot capture one in a lambda.
        const std::shared_ptr<Clip> clip = std::move(frameScripts_.front().first);
        const int frame = frameScripts_.front().second;
        frameScripts_.pop_front();
        guardedCall([&] { clip->runFrameScript(frame); }, [&] {
            return "the frame script of '" + clip->name() + "' at frame " + std::to_string(frame);
        });
    }
    draining_ = false;
}

void Scheduler::deliverKey(int keyCode) {
    keyRoutines_.runAll([&](const auto& routine, const std::string& name) {
        guardedCall([&] { routine(keyCode); }, [&] { return "the key routine '" + name + "'"; });
        drainFrameScripts();
    });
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
        if (isUnder(*clip, root))
            guardedCall([&] { clip->advance(); }, [&] { return "the timeline of '" + clip->name() + "'"; });
    }
    // (3) the scripts of the entered frames, in the order entered
    drainFrameScripts();
    // (4) the routines, in order of first registration
    frameRoutines_.runFirst(snapshot, [this](const auto& routine, const std::string& name) {
        guardedCall(routine, [&] { return "the per-frame routine '" + name + "'"; });
        drainFrameScripts();
    });
    ++ticks_;
}

}  // namespace zv::stage
