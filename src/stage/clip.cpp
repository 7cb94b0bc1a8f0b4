/*
 * Moves a playhead over a timeline, placing and removing authored objects and queuing frame
 * scripts. Starting, gotos and advancing all go through enter, which updates the current frame,
 * compares the old and new frame for each object, calls frameEntered and then hands the script to
 * the scheduler rather than running it. Instances, depths and last placements are separate
 * records, since code may take an authored object off the clip before its span ends.
 */
#include "stage/clip.hpp"

#include <algorithm>

#include "stage/scheduler.hpp"

namespace zv::stage {
namespace {
std::shared_ptr<const Timeline> oneFrame() {
    static auto t = std::make_shared<const Timeline>();
    return t;
}
bool inSpan(const AuthoredObject& o, int frame) { return frame >= o.firstFrame && frame <= o.lastFrame; }
}  // namespace

Clip::Clip(std::shared_ptr<const Timeline> timeline) : timeline_(timeline ? std::move(timeline) : oneFrame()) {
    instances_.resize(timeline_->objects.size());
}

std::string Clip::currentLabel() const {
    std::string label;
    for (auto& l : timeline_->labels)
        if (l.frame <= current_) label = l.name;
    return label;
}

int Clip::labelFrame(std::string_view label) const {
    for (auto& l : timeline_->labels)
        if (l.name == label) return l.frame;
    throw StageError("no frame label '" + std::string(label) + "'");
}

void Clip::setFrameScript(int frame, std::function<void()> script) { scripts_[frame] = std::move(script); }

void Clip::runFrameScript(int frame) {
    auto it = scripts_.find(frame);
    if (it != scripts_.end() && it->second) {
        auto script = it->second;  // the script may replace itself
        script();
    }
}

void Clip::enterFirstFrame() {
    if (started_) return;
    started_ = true;
    // From frame 0 no object counts as already present, so those spanning frame 1 are all placed.
    enter(0, 1);
}

void Clip::goTo(int frame, bool play) {
    // Set before the early return below, so a goto to the current frame still starts or stops the
    // clip, though its script is not queued again.
    playing_ = play;
    frame = std::clamp(frame, 1, totalFrames());
    if (!started_) {
        started_ = true;
        // A goto on a clip not yet begun passes through frame 1 first, so gotoAndStop(3) on a
        // three-frame clip enters frame 1 and then frame 3, queuing for both.
        enter(0, 1);
    }
    if (frame == current_) return;
    enter(current_, frame);
}

void Clip::advance() {
    if (!playing_) return;
    int next = current_ >= totalFrames() ? 1 : current_ + 1;
    if (next == current_) return;  // a one-frame clip enters nothing
    enter(current_, next);
}

void Clip::enter(int from, int to) {
    current_ = to;
    auto& objs = timeline_->objects;
    for (std::size_t i = 0; i < objs.size(); ++i) {
        // An object on frames 2 to 4 keeps its instance from 3 to 4 and loses it from 4 to 5.
        bool before = from > 0 && inSpan(objs[i], from);
        bool now = inSpan(objs[i], to);
        if (before && !now) {
            if (instances_[i] && hasChild(*instances_[i])) removeChild(*instances_[i]);
            instances_[i].reset();
        } else if (!before && now) {
            if (instances_[i] && hasChild(*instances_[i])) removeChild(*instances_[i]);
            place(i);
        }
    }
    frameEntered(to);
    if (Scheduler* s = scheduler()) {
        s->queueFrameScript(std::static_pointer_cast<Clip>(shared_from_this()), to);
    }
}

Scheduler* Clip::scheduler() {
    for (Container* c = this; c != nullptr; c = c->parent()) {
        if (Scheduler* s = c->attachedScheduler()) {
            lastScheduler_ = s->handle();
            return s;
        }
    }
    return lastScheduler_.lock().get();
}

void Clip::place(std::size_t index) {
    const AuthoredObject& def = timeline_->objects[index];
    ObjectPtr obj = def.make ? def.make() : nullptr;
    if (!obj) return;
    if (obj->name().empty()) obj->setName(def.name);
    // Directly above the nearest authored sibling below it on the page, else
    // directly below the nearest above it, else on top: wherever code put its own
    // children, an entering object keeps to its authored neighbours.
    int lower = -1, higher = -1;
    std::size_t lowerDepth = 0, higherDepth = 0;
    for (int i = 0; i < numChildren(); ++i) {
        auto it = depthOf_.find(childAt(i).get());
        if (it == depthOf_.end()) continue;
        std::size_t depth = it->second;
        if (depth < index && (lower < 0 || depth > lowerDepth)) {
            lower = i;
            lowerDepth = depth;
        }
        if (depth > index && (higher < 0 || depth < higherDepth)) {
            higher = i;
            higherDepth = depth;
        }
    }
    // With authored objects 0 and 2 present, object 1 goes just above 0, even if code has put
    // children of its own between them.
    insertAt(obj, lower >= 0 ? lower + 1 : higher >= 0 ? higher : numChildren());
    depthOf_[obj.get()] = index;
    instances_[index] = obj;
    lastInstance_[def.name] = obj;
    // Begun only once it is a child, so its search for a scheduler can climb through this clip.
    if (auto clip = std::dynamic_pointer_cast<Clip>(obj)) clip->enterFirstFrame();
}

void Clip::childRemoved(DisplayObject& child) { depthOf_.erase(&child); }

ObjectPtr Clip::placed(std::string_view n) const {
    auto it = lastInstance_.find(n);
    if (it == lastInstance_.end()) throw StageError("'" + std::string(n) + "' was never placed on '" + name() + "'");
    return it->second;
}

}  // namespace zv::stage
