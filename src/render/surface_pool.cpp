#include "render/surface_pool.hpp"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace zv::render {
namespace {

struct FreeBytes {
    void operator()(unsigned char* p) const { std::free(p); }
};

// A pixel buffer and what its last picture may have left in it.
struct Buffer {
    std::unique_ptr<unsigned char, FreeBytes> bytes;
    std::size_t capacity = 0;
    int stride = 0, height = 0;       // the last surface's layout over it
    std::optional<InkedBoxes> inked;  // where that left ink; unknown: anywhere
    bool idle = false;                // free since the end of the last frame

    void clear() {
        unsigned char* p = bytes.get();
        if (!inked) {
            std::memset(p, 0, static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
            return;
        }
        const int rowBytes = stride;
        inRunsOfBoxes(*inked, [p, rowBytes](const PixelBox* boxes, std::size_t count) {
            for (const PixelBox* b = boxes; b != boxes + count; ++b)
                for (int y = b->y; y < b->y + b->height; ++y)
                    std::memset(p + static_cast<std::ptrdiff_t>(y) * rowBytes + std::ptrdiff_t{4} * b->x, 0,
                                std::size_t{4} * static_cast<std::size_t>(b->width));
        });
    }
};

const cairo_user_data_key_t kLeaseKey{};

// A buffer found for a request may be larger, but not so much larger that a small
// picture keeps a large buffer from a large one.
constexpr std::size_t kMostSpare = 4;

}  // namespace

struct SurfacePool::State {
    std::vector<Buffer> free;
};

// Rides on a surface as its user data: its buffer, and the pool to give it back to.
struct SurfacePool::Lease {
    std::weak_ptr<State> pool;
    Buffer buffer;

    static void end(void* lease) {
        std::unique_ptr<Lease> l(static_cast<Lease*>(lease));
        if (auto pool = l->pool.lock()) {
            l->buffer.idle = false;
            pool->free.push_back(std::move(l->buffer));
        }
    }
};

SurfacePool::SurfacePool() : state_(std::make_shared<State>()) {}
SurfacePool::~SurfacePool() = default;

cairo_surface_t* SurfacePool::acquire(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (width <= 0 || height <= 0 || stride <= 0) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    auto& free = state_->free;
    auto best = free.end();
    for (auto it = free.begin(); it != free.end(); ++it)
        if (it->capacity >= bytes && it->capacity <= kMostSpare * bytes &&
            (best == free.end() || it->capacity < best->capacity))
            best = it;
    auto lease = std::make_unique<Lease>();
    lease->pool = state_;
    if (best != free.end()) {
        best->clear();
        lease->buffer = std::move(*best);
        free.erase(best);
    } else {
        // Cleared at once rather than taken zeroed from the system: the glow reads
        // the whole buffer, and pages only ever read would each fault again on
        // their first write in a later picture.
        lease->buffer.bytes.reset(static_cast<unsigned char*>(std::malloc(bytes)));
        if (!lease->buffer.bytes) return nullptr;
        std::memset(lease->buffer.bytes.get(), 0, bytes);
        lease->buffer.capacity = bytes;
    }
    Buffer& b = lease->buffer;
    b.stride = stride;
    b.height = height;
    b.inked.reset();
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        b.bytes.get(), CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kLeaseKey, lease.get(), &Lease::end) !=
            CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    lease.release();  // the surface holds it now
    return surface;
}

void SurfacePool::setInked(cairo_surface_t* surface, InkedBoxes boxes) {
    if (auto* lease = static_cast<Lease*>(cairo_surface_get_user_data(surface, &kLeaseKey)))
        lease->buffer.inked = std::move(boxes);
}

const InkedBoxes* SurfacePool::inkedOf(cairo_surface_t* surface) {
    auto* lease = static_cast<Lease*>(cairo_surface_get_user_data(surface, &kLeaseKey));
    return lease && lease->buffer.inked ? &*lease->buffer.inked : nullptr;
}

void SurfacePool::endFrame() {
    auto& free = state_->free;
    std::erase_if(free, [](const Buffer& b) { return b.idle; });
    for (Buffer& b : free) b.idle = true;
}

std::size_t SurfacePool::freeBuffers() const {
    return state_->free.size();
}

}  // namespace zv::render
