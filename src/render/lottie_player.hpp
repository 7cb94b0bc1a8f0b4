#pragma once
// Outside animations (Lottie JSON) played with rlottie while they are on the
// stage: each frame is rendered into a buffer at the drawn scale and painted.

#include <cairo.h>

#include <map>
#include <memory>
#include <string>

#include "stage/loader.hpp"

namespace rlottie {
class Animation;
}

namespace zv::render {

class LottiePlayer {
  public:
    LottiePlayer();
    ~LottiePlayer();
    LottiePlayer(const LottiePlayer&) = delete;
    LottiePlayer& operator=(const LottiePlayer&) = delete;

    // Around one rendered frame: an animation not drawn in a frame starts again
    // from its first frame when it is next shown.
    void beginFrame();
    void endFrame();

    // Draws the animation's frame for the render clock `seconds`: the time since it
    // was first shown times its own frame rate, wrapping at its last frame. False
    // when its data cannot be played.
    bool draw(cairo_t* cr, const stage::Animation& animation, double seconds);

    // How many files' animations are kept parsed, for tests: those of the objects
    // that still exist.
    std::size_t parsedFiles() const { return parsed_.size(); }

    // Whether the frame drew an animation of more than one frame, so that the next
    // one differs even when nothing on the stage changed.
    bool moving() const { return moving_; }

  private:
    struct Parsed {
        bool loaded = false;
        std::size_t dataHash = 0;
        std::size_t dataSize = 0;
        // The object whose data was checked last: its data never changes, so while
        // it is the one shown the data need not be hashed again.
        std::weak_ptr<const stage::DisplayObject> checked;
        std::unique_ptr<rlottie::Animation> animation;  // null: not playable
    };
    struct Showing {
        std::weak_ptr<const stage::DisplayObject> object;
        double firstShown = 0;
        bool seen = false;
        cairo_surface_t* buffer = nullptr;
        long frame = -1;
    };
    rlottie::Animation* parsed(const stage::Animation& animation);
    std::map<std::string, Parsed> parsed_;
    std::map<const stage::DisplayObject*, Showing> showing_;
    bool moving_ = false;
};

}  // namespace zv::render
