#pragma once
// Finished pictures of groups with per-pixel effects (glows, colour transforms),
// kept from one frame to the next while nothing they show has changed, so that a
// still glow is blurred once rather than every frame.
//
// A picture is found by its object and checked against a key that spells out
// everything that went into it: the subtree's drawing commands, transforms into the
// target, opacities, colour transforms and filters, the pixel scale and the target
// area it covers. A key equal byte for byte shows the same pixels, however the
// drawing got there (a path cleared and drawn again the same way still matches).

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/draw_list.hpp"
#include "stage/geometry.hpp"

namespace zv::render {

// Pictures kept for objects from one frame to the next, each under the key it was
// drawn from; one not used in a frame is dropped at its end.
class KeptPictures {
  public:
    using Key = std::vector<unsigned char>;

    // Drops the pictures not painted since the last call: what left the screen or
    // changed does not hold memory.
    void endFrame();

  protected:
    struct SurfaceRelease {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct Entry {
        std::weak_ptr<const stage::DisplayObject> owner;
        Key key;
        std::unique_ptr<cairo_surface_t, SurfaceRelease> picture;
        std::size_t bytes = 0;
        bool used = false;
    };

    // Used only to find an entry, never followed: `owner` says whether it is alive.
    std::unordered_map<const stage::DisplayObject*, Entry> entries_;
    std::size_t bytes_ = 0;
};

class EffectCache : public KeptPictures {
  public:
    struct Counts {
        std::size_t made = 0;    // pictures drawn and kept
        std::size_t reused = 0;  // frames a kept picture was painted instead
    };

    // The key of the group that `group` opens over `area` (device pixels, already
    // clipped to the target). False when its subtree holds what the key cannot
    // capture (text, animations), or when the object has no owner to follow: such a
    // group is drawn afresh every frame.
    static bool keyOf(const DrawnObject& group, const stage::Rect& area, double pixelsPerUnit,
                      Key& key);

    // The kept picture of the object if its key matches, marked as used this frame;
    // null otherwise, and a picture the object had is dropped. The surface lies in
    // target device pixels (its device offset places it).
    cairo_surface_t* find(const stage::DisplayObject& object, const Key& key);

    // Keeps `picture` (referenced, not taken) as the object's, unless the cache
    // would grow past its size limit or the picture is not an image surface.
    void keep(const stage::DisplayObject& object, Key key, cairo_surface_t* picture);

    const Counts& counts() const { return counts_; }

  private:
    Counts counts_;
};

}  // namespace zv::render
