#include "render/pixel_effects.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zv::render {
namespace {

std::uint8_t toByte(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<std::uint8_t>(v + 0.5);
}

int passesOf(const stage::GlowFilter& glow) {
    return std::clamp(glow.quality, 0, 15);
}

// Box radius in pixels: a blur of n units spreads over a box n units wide.
int boxRadius(double blur, double pixelsPerUnit) {
    double r = blur * pixelsPerUnit / 2;
    if (!(r >= 1)) return 0;
    return static_cast<int>(std::min(r, 1000.0));
}

// The glow's alpha mask, in fixed point: sums of whole numbers are exact, so a
// running sum never drifts from zero past what it has left behind. Room for a sum
// of 2 * 1000 + 2 full values (the widest box and one row more) within 32 bits.
constexpr std::int32_t kOne = 1 << 19;

// Only each row's span (from its first to its last non-zero value) holds meaning:
// a thin curve in a wide box touches little of it, and the blur's cost follows the
// spans, not the box.
struct Span {
    int lo = 0, hi = -1;  // inclusive; lo > hi: the row is empty
    bool empty() const { return lo > hi; }
};

// Kept from one glow to the next, so that a frame of glows allocates once.
struct Scratch {
    std::vector<std::int32_t> values, spare;  // not cleared: only spans are ever read
    std::vector<Span> spans, spareSpans;
    std::vector<std::int32_t> rowA;  // one row with zero margins, for the horizontal passes
    std::vector<std::uint32_t> totals;
    std::vector<std::int32_t> sums;
    int width = 0;

    std::int32_t* row(int y) { return values.data() + static_cast<std::size_t>(y) * width; }

    // Past this many mask values (a glow about 1000 pixels square) the memory is
    // given back when the glow is done, so a rare full-window glow does not hold it.
    static constexpr std::size_t kKeptValues = std::size_t{1} << 20;
    void release() {
        if (values.size() <= kKeptValues) return;
        values = {};
        spare = {};
    }
};

Scratch& scratch() {
    static thread_local Scratch s;
    return s;
}

std::int32_t boxMean(std::int32_t sum, float scale) {
    return static_cast<std::int32_t>(static_cast<float>(sum) * scale + 0.5f);
}

// The horizontal box passes of one row, all at once while it is in cache (box blurs
// along one axis and along the other may be taken in either order). They read the
// row's values over `span` and leave theirs over the span they return. The work
// row has a margin of 2r + 1 zeros on each side, so that a box may reach past the
// span without a test.
Span horizontalPasses(Scratch& s, std::int32_t* row, Span span, int r, int passes) {
    const int margin = 2 * r + 1;
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    std::int32_t* a = s.rowA.data() + margin;
    // Running totals wrap around in 32 bits; the difference of two is still exact,
    // being a box sum, which fits.
    std::uint32_t* total = s.totals.data() + margin;
    std::fill(a + span.lo - margin, a + span.lo, 0);
    std::copy(row + span.lo, row + span.hi + 1, a + span.lo);
    std::fill(a + span.hi + 1, a + span.hi + 1 + margin, 0);
    for (int pass = 0; pass < passes; ++pass) {
        Span next{std::max(0, span.lo - r), std::min(s.width - 1, span.hi + r)};
        // A serial sum of integers, then the boxes as differences: the second loop
        // has no chain from one pixel to the next and is vectorized.
        std::uint32_t t = 0;
        for (int k = next.lo - r - 1, end = next.hi + r; k <= end; ++k) {
            t += static_cast<std::uint32_t>(a[k]);
            total[k] = t;
        }
        std::fill(a + next.lo - margin, a + next.lo, 0);
        for (int x = next.lo, hi = next.hi; x <= hi; ++x)
            a[x] = boxMean(static_cast<std::int32_t>(total[x + r] - total[x - r - 1]), scale);
        std::fill(a + next.hi + 1, a + next.hi + 1 + margin, 0);
        span = next;
    }
    std::copy(a + span.lo, a + span.hi + 1, row + span.lo);
    return span;
}

void verticalPass(Scratch& s, int height, int r) {
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    std::fill(s.spareSpans.begin(), s.spareSpans.begin() + height, Span{});
    s.sums.assign(static_cast<std::size_t>(s.width), 0);
    std::int32_t* sums = s.sums.data();
    // Span ends in locals: the sums are ints too, and might alias them otherwise.
    auto add = [&](int y) {
        if (y >= height) return;
        const std::int32_t* row = s.row(y);
        for (int x = s.spans[y].lo, hi = s.spans[y].hi; x <= hi; ++x) sums[x] += row[x];
    };
    auto remove = [&](int y) {
        if (y < 0) return;
        const std::int32_t* row = s.row(y);
        for (int x = s.spans[y].lo, hi = s.spans[y].hi; x <= hi; ++x) sums[x] -= row[x];
    };
    for (int y = 0; y < r && y < height; ++y) add(y);
    for (int y = 0; y < height; ++y) {
        add(y + r);
        remove(y - r - 1);
        Span out{s.width, -1};
        for (int k = std::max(0, y - r); k <= std::min(height - 1, y + r); ++k) {
            if (s.spans[k].empty()) continue;
            out.lo = std::min(out.lo, s.spans[k].lo);
            out.hi = std::max(out.hi, s.spans[k].hi);
        }
        if (out.empty()) continue;
        std::int32_t* dst = s.spare.data() + static_cast<std::size_t>(y) * s.width;
        for (int x = out.lo, hi = out.hi; x <= hi; ++x) dst[x] = boxMean(sums[x], scale);
        s.spareSpans[y] = out;
    }
    s.values.swap(s.spare);
    s.spans.swap(s.spareSpans);
}

// The first and last pixels of a row with some alpha; empty when there are none.
Span inkedSpan(const std::uint32_t* row, int width) {
    int lo = 0, hi = width - 1;
    // Four at a time: the alpha bytes of four pixels are all zero when their OR's is.
    while (lo + 4 <= width && ((row[lo] | row[lo + 1] | row[lo + 2] | row[lo + 3]) >> 24) == 0)
        lo += 4;
    while (lo < width && (row[lo] >> 24) == 0) ++lo;
    if (lo == width) return {};
    while (hi - 4 >= lo && ((row[hi] | row[hi - 1] | row[hi - 2] | row[hi - 3]) >> 24) == 0)
        hi -= 4;
    while ((row[hi] >> 24) == 0) --hi;
    return {lo, hi};
}

}  // namespace

void applyColorTransform(cairo_surface_t* image, const stage::ColorTransform& t) {
    if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) return;
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    if (data == nullptr) return;
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = row[x];
            unsigned a = p >> 24;
            if (a == 0) continue;
            double unpremultiply = 255.0 / a;
            double r = ((p >> 16) & 0xFF) * unpremultiply;
            double g = ((p >> 8) & 0xFF) * unpremultiply;
            double b = (p & 0xFF) * unpremultiply;
            std::uint8_t na = toByte(a * t.alphaMultiplier + t.alphaOffset);
            double k = na / 255.0;
            std::uint8_t nr = toByte(std::clamp(r * t.redMultiplier + t.redOffset, 0.0, 255.0) * k);
            std::uint8_t ng =
                toByte(std::clamp(g * t.greenMultiplier + t.greenOffset, 0.0, 255.0) * k);
            std::uint8_t nb =
                toByte(std::clamp(b * t.blueMultiplier + t.blueOffset, 0.0, 255.0) * k);
            row[x] = (std::uint32_t{na} << 24) | (std::uint32_t{nr} << 16) |
                     (std::uint32_t{ng} << 8) | nb;
        }
    }
    cairo_surface_mark_dirty(image);
}

double glowReach(const stage::GlowFilter& glow, double pixelsPerUnit) {
    int passes = passesOf(glow);
    int rx = boxRadius(glow.blurX, pixelsPerUnit), ry = boxRadius(glow.blurY, pixelsPerUnit);
    return static_cast<double>(passes * std::max(rx, ry)) + 1;
}

void applyGlow(cairo_surface_t* image, const stage::GlowFilter& glow, double pixelsPerUnit) {
    if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) return;
    double glowAlpha = std::isfinite(glow.alpha) ? std::clamp(glow.alpha, 0.0, 1.0) : 0.0;
    double strength = std::isfinite(glow.strength) ? std::clamp(glow.strength, 0.0, 255.0) : 0.0;
    if (glowAlpha <= 0 || strength <= 0) return;
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    if (data == nullptr) return;
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image);
    if (width <= 0 || height <= 0) return;

    Scratch& m = scratch();
    const auto cells = static_cast<std::size_t>(width) * height;
    if (m.values.size() < cells) {
        m.values.resize(cells);
        m.spare.resize(cells);
    }
    m.width = width;
    m.spans.assign(static_cast<std::size_t>(height), Span{});
    m.spareSpans.resize(static_cast<std::size_t>(height));
    const int passes = passesOf(glow);
    const int rx = boxRadius(glow.blurX, pixelsPerUnit), ry = boxRadius(glow.blurY, pixelsPerUnit);
    m.rowA.assign(static_cast<std::size_t>(width + 2 * (2 * rx + 1)), 0);
    m.totals.resize(m.rowA.size());
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        Span span = inkedSpan(row, width);
        if (span.empty()) continue;
        std::int32_t* out = m.row(y);
        for (int x = span.lo; x <= span.hi; ++x)
            out[x] = static_cast<std::int32_t>((row[x] >> 24) * kOne / 255);
        m.spans[y] = rx > 0 ? horizontalPasses(m, out, span, rx, passes) : span;
    }
    if (ry > 0)
        for (int pass = 0; pass < passes; ++pass) verticalPass(m, height, ry);

    // Beneath the object: the glow covers what the object leaves uncovered. The
    // strength's clamp at full glow is taken on the fixed-point values (a float
    // comparison would keep the loop from being vectorized); a value of `full` is 1
    // or a hair more, which rounds away. Neither alpha nor the channels can pass 255
    // or the alpha: the glow adds at most 255 - a to the alpha and no more than that
    // to any channel.
    const auto full = static_cast<std::int32_t>(std::min(std::ceil(kOne / strength), double{kOne}));
    const float cover = static_cast<float>(strength * glowAlpha / kOne);
    const float cr = static_cast<float>((glow.color >> 16) & 0xFF) / 255,
                cg = static_cast<float>((glow.color >> 8) & 0xFF) / 255,
                cb = static_cast<float>(glow.color & 0xFF) / 255;
    auto rounded = [](float v) { return static_cast<std::int32_t>(v + 0.5f); };
    for (int y = 0; y < height; ++y) {
        const Span span = m.spans[y];
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const std::int32_t* values = m.row(y);
        for (int x = span.lo; x <= span.hi; ++x) {
            std::uint32_t p = row[x];
            auto a = static_cast<std::int32_t>(p >> 24);
            auto added = static_cast<float>(rounded(static_cast<float>(std::min(values[x], full)) *
                                                    cover * static_cast<float>(255 - a)));
            auto r = static_cast<std::int32_t>((p >> 16) & 0xFF) + rounded(cr * added);
            auto g = static_cast<std::int32_t>((p >> 8) & 0xFF) + rounded(cg * added);
            auto b = static_cast<std::int32_t>(p & 0xFF) + rounded(cb * added);
            auto na = a + static_cast<std::int32_t>(added);
            row[x] = static_cast<std::uint32_t>(na) << 24 |
                     static_cast<std::uint32_t>(r << 16 | g << 8 | b);
        }
    }
    m.release();
    cairo_surface_mark_dirty(image);
}

}  // namespace zv::render
