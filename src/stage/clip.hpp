#pragma once
// A timeline clip: frames from 1, labels, a playhead that plays or stands, a script
// per frame, and authored objects that the timeline places on their frame spans.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "stage/container.hpp"
#include "stage/stage_error.hpp"

namespace zv::stage {

struct FrameLabel {
    std::string name;
    int frame = 1;
};

// An object that the timeline places on frames first..last (inclusive). Each
// placement makes a fresh instance with the authored values.
struct AuthoredObject {
    std::string name;
    int firstFrame = 1;
    int lastFrame = 1;
    std::function<ObjectPtr()> make;
};

// What every instance of a kind of clip shares: its frames, labels and authored
// objects, the list order being the authored depth (first is lowest).
struct Timeline {
    int totalFrames = 1;
    std::vector<FrameLabel> labels;  // in frame order
    std::vector<AuthoredObject> objects;
};

class Clip : public Container {
public:
    explicit Clip(std::shared_ptr<const Timeline> timeline = nullptr);
    ObjectKind kind() const override { return ObjectKind::Clip; }

    const Timeline& timeline() const { return *timeline_; }
    int totalFrames() const { return timeline_->totalFrames; }
    int currentFrame() const { return current_; }
    // The last label at or before the playhead; empty when there is none.
    std::string currentLabel() const;
    const std::vector<FrameLabel>& labels() const { return timeline_->labels; }
    bool isPlaying() const { return playing_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    // Frames outside 1..total are brought inside it.
    void gotoAndPlay(int frame) { goTo(frame, true); }
    void gotoAndStop(int frame) { goTo(frame, false); }
    void gotoAndPlay(std::string_view label) { goTo(labelFrame(label), true); }
    void gotoAndStop(std::string_view label) { goTo(labelFrame(label), false); }
    int labelFrame(std::string_view label) const;

    // Code's script for a frame; it runs each time the playhead enters the frame.
    void setFrameScript(int frame, std::function<void()> script);
    void runFrameScript(int frame);

    // Places the first frame's objects and queues its script: a clip begins here.
    void enterFirstFrame();

    // One frame on, the last going on to frame 1; only while playing.
    void advance();

    // The last instance placed under that name, on the page or not; a name never
    // placed is a StageError.
    ObjectPtr placed(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> placedAs(std::string_view name) const {
        auto p = std::dynamic_pointer_cast<T>(placed(name));
        if (!p) throw StageError("placed object '" + std::string(name) + "' is not of the expected kind");
        return p;
    }
    bool wasPlaced(std::string_view name) const { return lastInstance_.count(std::string(name)) != 0; }

    // Where gotos queue frame scripts: the scheduler attached to the nearest
    // container up the tree; off the tree, the one last reached; else none, and
    // scripts do not run.
    Scheduler* scheduler();

protected:
    void childRemoved(DisplayObject& child) override;
    // Runs when the playhead enters a frame, after placement, before the frame script
    // is queued; page classes use it where a script alone is not enough.
    virtual void frameEntered(int) {}

private:
    void goTo(int frame, bool play);
    void enter(int from, int to);
    void place(std::size_t index);

    std::shared_ptr<const Timeline> timeline_;
    int current_ = 1;
    bool playing_ = true;
    bool started_ = false;
    std::map<int, std::function<void()>> scripts_;
    std::vector<ObjectPtr> instances_;                       // per authored object, the current one
    std::map<const DisplayObject*, std::size_t> depthOf_;    // authored instances now on the clip
    std::map<std::string, ObjectPtr, std::less<>> lastInstance_;
    std::weak_ptr<Scheduler> lastScheduler_;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace zv::stage
