/*
 * Plays animations by rendering the frame due at the given clock into a buffer and painting that
 * buffer through the caller's transform. Parsed animations are shared by path, while each object
 * on show has its own start time and buffer, so two objects can show different moments of one
 * file. beginFrame() clears the marks that draw() sets, and endFrame() drops what stayed unmarked,
 * so every draw() belongs between the two.
 */
#include "render/lottie_player.hpp"

#include <rlottie.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace zv::render {
namespace {
// The limit for each side of a buffer; at 4 bytes a pixel, 4096 by 4096 takes 64 MiB.
constexpr int kLargestBuffer = 4096;
}

LottiePlayer::LottiePlayer() = default;

LottiePlayer::~LottiePlayer() {
    for (auto& [key, s] : showing_)
        if (s.buffer) cairo_surface_destroy(s.buffer);
}

// The pointer stays owned by the entry, which a later call with other data or endFrame() may
// replace or drop.
rlottie::Animation* LottiePlayer::parsed(const stage::Animation& a) {
    Parsed& p = parsed_[a.path()];
    auto self = a.weak_from_this().lock();
    // An object without a shared owner never takes this way out, so its data is hashed on each
    // call.
    if (p.loaded && self && p.checked.lock() == self) return p.animation.get();
    p.checked = self;
    std::size_t hash = std::hash<std::string>{}(a.data());
    if (!p.loaded || p.dataSize != a.data().size() || p.dataHash != hash) {
        // Set before parsing, so that data that fails to parse is remembered as null and not tried
        // again while it stays the same.
        p.loaded = true;
        p.dataHash = hash;
        p.dataSize = a.data().size();
        // rlottie's own cache is keyed by name only; a file rewritten in place must be read anew.
        p.animation = a.data().empty()
                          ? nullptr
                          : rlottie::Animation::loadFromData(a.data(), a.path(), "", false);
    }
    return p.animation.get();
}

void LottiePlayer::beginFrame() {
    moving_ = false;
    for (auto& [key, s] : showing_) s.seen = false;
}

void LottiePlayer::endFrame() {
    // Parsed animations are kept by file name, and a controller may name any number
    // of files over a run: one whose last object is gone is parsed again if shown.
    std::erase_if(parsed_, [](const auto& entry) { return entry.second.checked.expired(); });
    for (auto it = showing_.begin(); it != showing_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        if (it->second.buffer) cairo_surface_destroy(it->second.buffer);
        it = showing_.erase(it);
    }
}

bool LottiePlayer::draw(cairo_t* cr, const stage::Animation& a, double seconds) {
    rlottie::Animation* player = parsed(a);
    if (!player) return false;
    std::size_t nativeW = 0, nativeH = 0;
    player->size(nativeW, nativeH);
    stage::Rect box = a.localBounds();
    double w = box.width > 0 ? box.width : static_cast<double>(nativeW);
    double h = box.height > 0 ? box.height : static_cast<double>(nativeH);
    // The negated test also turns away NaN sizes.
    if (!(w > 0 && h > 0) || !std::isfinite(w * h)) return false;

    auto [it, fresh] = showing_.try_emplace(&a);
    Showing& s = it->second;
    auto self = a.weak_from_this().lock();
    if (fresh || (self && s.object.lock() != self)) {  // new, or another object at this address
        if (s.buffer) cairo_surface_destroy(s.buffer);
        s = Showing{};
        s.object = self;
        // The animation's own time starts at 0 here, whatever the render clock reads.
        s.firstShown = seconds;
    }
    s.seen = true;

    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The root of the determinant is the geometric mean of the two scales: 2 across and 8 down
    // give 4, so 100 units get 400 pixels.
    double pixelsPerUnit = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    // Bounded while still a double: a large declared size at the drawn scale is beyond an int.
    auto pixels = [&](double units) {
        double p = std::ceil(units * pixelsPerUnit);
        return p >= kLargestBuffer ? kLargestBuffer : p >= 1 ? static_cast<int>(p) : 1;
    };
    int bw = pixels(w);
    int bh = pixels(h);

    double total = static_cast<double>(player->totalFrame());
    double rate = player->frameRate();
    long frame = 0;
    if (total >= 1 && rate > 0 && std::isfinite(rate)) {
        // At 30 frames a second, 2.5 seconds gives 75, which in an animation of 60 frames wraps to
        // 15. A clock that runs backwards is held at 0.
        double f = std::floor(std::max(0.0, seconds - s.firstShown) * rate);
        frame = static_cast<long>(std::fmod(f, total));
        moving_ = moving_ || total > 1;
    }

    if (!s.buffer || cairo_image_surface_get_width(s.buffer) != bw ||
        cairo_image_surface_get_height(s.buffer) != bh) {
        if (s.buffer) cairo_surface_destroy(s.buffer);
        s.buffer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bh);
        // No real frame has this number, so the new buffer is sure to be rendered below.
        s.frame = -1;
    }
    if (cairo_surface_status(s.buffer) != CAIRO_STATUS_SUCCESS) return false;
    if (s.frame != frame) {
        // Cairo must finish its own work on the buffer before the pixels are written directly, and
        // be told of the change afterwards by mark_dirty.
        cairo_surface_flush(s.buffer);
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s.buffer));
        std::size_t stride = static_cast<std::size_t>(cairo_image_surface_get_stride(s.buffer));
        std::fill(data, data + stride / 4 * bh, 0u);
        // rlottie writes premultiplied ARGB32 as Cairo lays it out.
        rlottie::Surface surface(data, static_cast<std::size_t>(bw), static_cast<std::size_t>(bh),
                                 stride);
        player->renderSync(static_cast<std::size_t>(frame), surface, true);
        cairo_surface_mark_dirty(s.buffer);
        s.frame = frame;
    }
    cairo_save(cr);
    // Undoes the rounding and the cap on the buffer's size: 10000 units in 4096 pixels are
    // stretched by about 2.44 to fill the box.
    cairo_scale(cr, w / bw, h / bh);
    cairo_set_source_surface(cr, s.buffer, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

}  // namespace zv::render
