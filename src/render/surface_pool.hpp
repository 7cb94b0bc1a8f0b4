#pragma once
// The offscreen surfaces that groups draw into, made from pixel buffers kept from
// one group to the next: a frame of glowing groups neither asks the system for
// fresh memory per group nor clears more than the last picture in a buffer inked.

#include <cairo.h>

#include <cstddef>
#include <memory>

#include "render/pixel_effects.hpp"

namespace zv::render {

class SurfacePool {
  public:
    SurfacePool();
    ~SurfacePool();
    SurfacePool(const SurfacePool&) = delete;
    SurfacePool& operator=(const SurfacePool&) = delete;

    // A transparent ARGB32 image surface of the size, owned by the caller (one
    // reference). Its buffer comes back to the pool when the last reference goes,
    // also after the pool is gone (it is then freed). Null when no memory is left.
    cairo_surface_t* acquire(int width, int height);

    // Tells a surface from the pool where its picture is inked, once it is
    // finished: only there is its buffer cleared when used again, and painting it
    // may leave the rest out.
    static void setInked(cairo_surface_t* surface, InkedBoxes boxes);
    // What setInked recorded; null when unknown (then any pixel may be inked).
    static const InkedBoxes* inkedOf(cairo_surface_t* surface);

    // Frees the buffers that stood unused through the whole frame.
    void endFrame();

    // How many buffers wait to be used again, for tests.
    std::size_t freeBuffers() const;

  private:
    struct State;
    struct Lease;
    std::shared_ptr<State> state_;
};

}  // namespace zv::render
