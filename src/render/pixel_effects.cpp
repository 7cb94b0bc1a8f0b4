#include "render/pixel_effects.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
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

// The glow's alpha mask. Only each row's span (from its first to its last
// non-zero value) holds meaning: a thin curve in a wide box touches little of it,
// and the blur's cost follows the spans, not the box.
struct Mask {
    struct Span {
        int lo = 0, hi = -1;  // inclusive; lo > hi: the row is empty
        bool empty() const { return lo > hi; }
    };
    int width = 0, height = 0;
    // Not cleared when made: only spans are ever read, and every span is written.
    std::unique_ptr<float[]> values, spare;
    std::vector<Span> spans, spareSpans;
    std::vector<double> sums;

    Mask(int w, int h)
        : width(w),
          height(h),
          values(new float[static_cast<std::size_t>(w) * h]),
          spare(new float[static_cast<std::size_t>(w) * h]),
          spans(static_cast<std::size_t>(h)),
          spareSpans(static_cast<std::size_t>(h)) {}
    float* row(int y) { return values.get() + static_cast<std::size_t>(y) * width; }
};

void horizontalPass(Mask& m, int r) {
    float scale = 1.0f / static_cast<float>(2 * r + 1);
    for (int y = 0; y < m.height; ++y) {
        Mask::Span& span = m.spans[y];
        if (span.empty()) continue;
        float* row = m.row(y);
        // Prefix sums over the old span; outside it the row is zero.
        m.sums.assign(static_cast<std::size_t>(span.hi - span.lo + 2), 0.0);
        for (int x = span.lo; x <= span.hi; ++x)
            m.sums[x - span.lo + 1] = m.sums[x - span.lo] + row[x];
        Mask::Span out{std::max(0, span.lo - r), std::min(m.width - 1, span.hi + r)};
        for (int x = out.lo; x <= out.hi; ++x) {
            int a = std::max(x - r, span.lo) - span.lo, b = std::min(x + r, span.hi) - span.lo + 1;
            row[x] = static_cast<float>(m.sums[b] - m.sums[a]) * scale;
        }
        span = out;
    }
}

void verticalPass(Mask& m, int r) {
    float scale = 1.0f / static_cast<float>(2 * r + 1);
    std::fill(m.spareSpans.begin(), m.spareSpans.end(), Mask::Span{});
    m.sums.assign(static_cast<std::size_t>(m.width), 0.0);
    auto addRow = [&](int y, double sign) {
        if (y < 0 || y >= m.height || m.spans[y].empty()) return;
        const float* row = m.row(y);
        for (int x = m.spans[y].lo; x <= m.spans[y].hi; ++x) m.sums[x] += sign * row[x];
    };
    for (int y = 0; y < r && y < m.height; ++y) addRow(y, 1);
    for (int y = 0; y < m.height; ++y) {
        addRow(y + r, 1);
        addRow(y - r - 1, -1);
        Mask::Span out{m.width, -1};
        for (int k = std::max(0, y - r); k <= std::min(m.height - 1, y + r); ++k) {
            if (m.spans[k].empty()) continue;
            out.lo = std::min(out.lo, m.spans[k].lo);
            out.hi = std::max(out.hi, m.spans[k].hi);
        }
        if (out.empty()) continue;
        float* dst = m.spare.get() + static_cast<std::size_t>(y) * m.width;
        for (int x = out.lo; x <= out.hi; ++x)
            dst[x] = std::max(0.0f, static_cast<float>(m.sums[x]) * scale);
        m.spareSpans[y] = out;
    }
    m.values.swap(m.spare);
    m.spans.swap(m.spareSpans);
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

    Mask mask(width, height);
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        Mask::Span& span = mask.spans[y];
        int lo = 0, hi = width - 1;
        while (lo < width && (row[lo] >> 24) == 0) ++lo;
        while (hi > lo && (row[hi] >> 24) == 0) --hi;
        if (lo >= width) continue;
        span = Mask::Span{lo, hi};
        float* out = mask.row(y);
        for (int x = lo; x <= hi; ++x) out[x] = (row[x] >> 24) / 255.0f;
    }
    int rx = boxRadius(glow.blurX, pixelsPerUnit), ry = boxRadius(glow.blurY, pixelsPerUnit);
    for (int pass = 0; pass < passesOf(glow); ++pass) {
        if (rx > 0) horizontalPass(mask, rx);
        if (ry > 0) verticalPass(mask, ry);
    }

    double cr = ((glow.color >> 16) & 0xFF), cg = ((glow.color >> 8) & 0xFF),
           cb = (glow.color & 0xFF);
    for (int y = 0; y < height; ++y) {
        const Mask::Span& span = mask.spans[y];
        if (span.empty()) continue;
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const float* values = mask.row(y);
        for (int x = span.lo; x <= span.hi; ++x) {
            double g = std::min(1.0, values[x] * strength) * glowAlpha;
            if (g <= 0) continue;
            std::uint32_t p = row[x];
            double under = 1.0 - (p >> 24) / 255.0;  // the object covers the glow
            if (under <= 0) continue;
            double k = g * under;
            unsigned a = (p >> 24) + toByte(255 * k);
            unsigned r = ((p >> 16) & 0xFF) + toByte(cr * k);
            unsigned gg = ((p >> 8) & 0xFF) + toByte(cg * k);
            unsigned b = (p & 0xFF) + toByte(cb * k);
            a = std::min(a, 255u);
            r = std::min(r, a);
            gg = std::min(gg, a);
            b = std::min(b, a);
            row[x] = (a << 24) | (r << 16) | (gg << 8) | b;
        }
    }
    cairo_surface_mark_dirty(image);
}

}  // namespace zv::render
