#include "render/pixel_effects.hpp"

#include "render/pixel_workers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The glow's loops are compiled twice, for the baseline instruction set and, where
// the processor has them, for 256-bit vectors (twice the pixels per instruction);
// the helpers are inlined into both. Neither uses fused multiply-adds, so both make
// the same pixels.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define ZV_WIDE_VECTORS 1
#define ZV_INLINE [[gnu::always_inline]] inline
// A lambda's body is not built for its enclosing function's instruction set unless
// it is inlined there.
#define ZV_INLINE_LAMBDA __attribute__((always_inline))
#else
#define ZV_INLINE inline
#define ZV_INLINE_LAMBDA
#endif

// The glow's alpha mask, in fixed point: sums of whole numbers are exact, so a
// running sum never drifts from zero past what it has left behind. Room for a sum
// of 2 * 1000 + 2 full values (the widest box and one row more) within 32 bits.
constexpr std::int32_t kOne = 1 << 19;

// Only each row's spans (runs that hold every non-zero value) hold meaning: a curve
// in a wide box touches little of it, and crosses a row in a few places, so the
// blur's cost follows the ink, not the box.
struct Span {
    int lo = 0, hi = -1;  // inclusive
};

// Runs closer than this are taken as one: a short run of zeros costs less than
// another span.
constexpr int kMinGap = 32;

// Every row's spans, in order and apart by more than a gap, one row after another.
// A cache line of its own: the pieces of a glow, on different threads, each add to
// their own.
struct alignas(64) RowSpans {
    std::vector<Span> all;
    std::vector<std::uint32_t> first{0};  // row y: all[first[y - top]] up to all[first[y - top + 1]]
    int top = 0;                          // the first row's

    void reset(int firstRow, int rows) {
        all.clear();
        first.assign(1, 0);
        first.reserve(static_cast<std::size_t>(rows) + 1);
        top = firstRow;
    }
    // Another's rows, which follow this one's last.
    void append(const RowSpans& next) {
        const auto base = static_cast<std::uint32_t>(all.size());
        all.insert(all.end(), next.all.begin(), next.all.end());
        for (std::size_t i = 1; i < next.first.size(); ++i) first.push_back(base + next.first[i]);
    }
    // To the row being written: joins the last span when less than `gap` apart.
    void add(int lo, int hi, int gap) {
        if (all.size() > first.back() && lo - all.back().hi <= gap)
            all.back().hi = std::max(all.back().hi, hi);
        else
            all.push_back({lo, hi});
    }
    void endRow() { first.push_back(static_cast<std::uint32_t>(all.size())); }
    const Span* begin(int y) const { return all.data() + first[static_cast<std::size_t>(y - top)]; }
    const Span* end(int y) const { return all.data() + first[static_cast<std::size_t>(y - top) + 1]; }
};

// Kept from one glow to the next, so that a frame of glows allocates once. Each
// thread has its own; the one that asked for the glow keeps the picture's.
struct Scratch {
    // The picture's: the horizontal passes' values, row by row (only spans are ever
    // read, so it is not cleared), their spans, and where the glow put ink.
    std::vector<std::int32_t> plane;
    RowSpans first, spans;
    std::vector<RowSpans> pieces;  // what each piece of rows made
    // A piece's: rings of rows, one for each vertical pass's output that the next
    // reads: the passes follow each other down the band a box's reach apart, so
    // each needs only the rows its box spans, and they stay in cache.
    std::vector<std::int32_t> values;
    std::vector<RowSpans> passSpans;  // each vertical pass's but the last, whole
    std::vector<Span> rowSpans, nextSpans;
    std::vector<std::int32_t> rowA;  // one row with zero margins, for the horizontal passes
    std::vector<std::uint32_t> totals;
    std::vector<std::int32_t> sums;    // per vertical pass, per column
    std::vector<std::uint16_t> cover;  // per vertical pass, per block of columns: how many rows' spans touch it
    std::vector<std::int32_t> line;    // the last vertical pass's row
    int width = 0;

    // Past this many values the memory is given back when the glow is done, so a
    // rare glow of huge blur or size does not hold it.
    static constexpr std::size_t kKeptValues = std::size_t{1} << 20;
    void releasePiece() {
        if (values.size() > kKeptValues) values = {};
    }
    void release() {
        if (plane.size() > kKeptValues) plane = {};
        releasePiece();
    }
};

Scratch& scratch() {
    static thread_local Scratch s;
    return s;
}

// What one glow asks of the pixels, its numbers checked.
struct GlowJob {
    unsigned char* data;
    int width, height, stride;
    int passes, rx, ry;
    double strength, alpha;
    std::uint32_t color;
};

// Each alpha's mask value, a table rather than a division per pixel.
constexpr auto kMaskOf = [] {
    std::array<std::int32_t, 256> t{};
    for (int a = 0; a < 256; ++a) t[a] = a * kOne / 255;
    return t;
}();

ZV_INLINE std::int32_t boxMean(std::int32_t sum, float scale) {
    return static_cast<std::int32_t>(static_cast<float>(sum) * scale + 0.5f);
}

// Whether any pixel of 16 (`wide`: 64) from `p` has some alpha: a tree of ORs over
// vectors of eight pixels, then over 64-bit quarters.
ZV_INLINE bool anyInked(const std::uint32_t* p, bool wide) {
#if defined(__GNUC__) || defined(__clang__)
    typedef std::uint32_t Eight __attribute__((vector_size(32)));
    Eight v0, v1;
    std::memcpy(&v0, p, sizeof v0);
    std::memcpy(&v1, p + 8, sizeof v1);
    Eight any = v0 | v1;
    if (wide) {
        Eight v2, v3, v4, v5, v6, v7;
        std::memcpy(&v2, p + 16, sizeof v2);
        std::memcpy(&v3, p + 24, sizeof v3);
        std::memcpy(&v4, p + 32, sizeof v4);
        std::memcpy(&v5, p + 40, sizeof v5);
        std::memcpy(&v6, p + 48, sizeof v6);
        std::memcpy(&v7, p + 56, sizeof v7);
        any |= (v2 | v3) | ((v4 | v5) | (v6 | v7));
    }
    std::uint64_t quarter[4];
    std::memcpy(quarter, &any, sizeof quarter);
    return (((quarter[0] | quarter[1]) | (quarter[2] | quarter[3])) & 0xFF000000FF000000u) != 0;
#else
    std::uint32_t any = 0;
    for (int k = 0, n = wide ? 64 : 16; k < n; ++k) any |= p[k];
    return (any >> 24) != 0;
#endif
}

// The runs of a row with some alpha, joined when less than `gap` apart. Blocks of
// 64 pixels with no alpha are passed over, then blocks of 16; the ends of a run
// are found pixel by pixel.
ZV_INLINE void inkedSpans(const std::uint32_t* row, int width, int gap, std::vector<Span>& spans) {
    constexpr int kWide = 64, kScan = 16;
    spans.clear();
    for (int x = 0; x < width; x += kScan) {
        if (x % kWide == 0 && x + kWide <= width && !anyInked(row + x, true)) {
            x += kWide - kScan;
            continue;
        }
        const int end = std::min(width, x + kScan);
        if (end - x == kScan ? !anyInked(row + x, false)
                             : std::none_of(row + x, row + end,
                                            [](std::uint32_t p) { return p >> 24 != 0; }))
            continue;
        int lo = x, hi = end - 1;
        while ((row[lo] >> 24) == 0) ++lo;
        while ((row[hi] >> 24) == 0) --hi;
        if (!spans.empty() && lo - spans.back().hi <= gap)
            spans.back().hi = hi;
        else
            spans.push_back({lo, hi});
    }
}

// total[k] = a[from] + ... + a[k] for k from `from` to `to`, wrapping in 32 bits.
// Eight at a time, each eight summed in a vector by shifted adds: whole numbers
// add up the same in any order.
ZV_INLINE void runningTotals(const std::int32_t* a, std::uint32_t* total, int from, int to) {
    std::uint32_t t = 0;
    int k = from;
#if defined(__GNUC__) && !defined(__clang__)
    typedef std::uint32_t Eight __attribute__((vector_size(32)));
    typedef std::int32_t Picks __attribute__((vector_size(32)));
    const Eight zero{};
    Eight carry{};  // the total so far in every lane, kept in a vector: no lane is taken out
    for (; k + 8 <= to + 1; k += 8) {
        Eight v;
        std::memcpy(&v, a + k, sizeof v);
        v += __builtin_shuffle(v, zero, Picks{8, 0, 1, 2, 3, 4, 5, 6});
        v += __builtin_shuffle(v, zero, Picks{8, 8, 0, 1, 2, 3, 4, 5});
        v += __builtin_shuffle(v, zero, Picks{8, 8, 8, 8, 0, 1, 2, 3});
        v += carry;
        std::memcpy(total + k, &v, sizeof v);
        carry = __builtin_shuffle(v, Picks{7, 7, 7, 7, 7, 7, 7, 7});
    }
    t = carry[0];
#endif
    for (; k <= to; ++k) {
        t += static_cast<std::uint32_t>(a[k]);
        total[k] = t;
    }
}

// The horizontal box passes of one row, all at once while it is in cache (box blurs
// along one axis and along the other may be taken in either order). They read the
// row's values over `s.rowSpans` and leave theirs over the spans they leave there.
// The work row is zero outside the spans and has a margin of 2r + 1 zeros on each
// side, so that a box may reach past a span without a test.
ZV_INLINE void horizontalPasses(Scratch& s, std::int32_t* row, int r, int passes) {
    const int margin = 2 * r + 1;
    // Spans closer than a box's reach are joined, so that no box of one span reads
    // what the pass has already written into the next.
    const int gap = std::max(kMinGap, 2 * r + 2);
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    std::int32_t* a = s.rowA.data() + margin;
    // Running totals wrap around in 32 bits; the difference of two is still exact,
    // being a box sum, which fits.
    std::uint32_t* total = s.totals.data() + margin;
    for (const Span& span : s.rowSpans) std::copy(row + span.lo, row + span.hi + 1, a + span.lo);
    for (int pass = 0; pass < passes; ++pass) {
        s.nextSpans.clear();
        for (const Span& span : s.rowSpans) {
            Span next{std::max(0, span.lo - r), std::min(s.width - 1, span.hi + r)};
            if (!s.nextSpans.empty() && next.lo - s.nextSpans.back().hi <= gap)
                s.nextSpans.back().hi = next.hi;
            else
                s.nextSpans.push_back(next);
        }
        for (const Span& next : s.nextSpans) {
            // Running totals, then the boxes as differences: the second loop has no
            // chain from one pixel to the next and is vectorized.
            runningTotals(a, total, next.lo - r - 1, next.hi + r);
            for (int x = next.lo, hi = next.hi; x <= hi; ++x)
                a[x] = boxMean(static_cast<std::int32_t>(total[x + r] - total[x - r - 1]), scale);
        }
        s.rowSpans.swap(s.nextSpans);
    }
    for (const Span& span : s.rowSpans) {
        std::copy(a + span.lo, a + span.hi + 1, row + span.lo);
        std::fill(a + span.lo, a + span.hi + 1, 0);
    }
}

// The glow's colour, strengthened, put beneath one span of a row.
struct Beneath {
    std::int32_t full;
    float cover, cr, cg, cb;

    Beneath(const GlowJob& job)
        // The strength's clamp at full glow is taken on the fixed-point values (a
        // float comparison would keep the loop from being vectorized); a value of
        // `full` is 1 or a hair more, which rounds away.
        : full(static_cast<std::int32_t>(std::min(std::ceil(kOne / job.strength), double{kOne}))),
          cover(static_cast<float>(job.strength * job.alpha / kOne)),
          cr(static_cast<float>((job.color >> 16) & 0xFF) / 255),
          cg(static_cast<float>((job.color >> 8) & 0xFF) / 255),
          cb(static_cast<float>(job.color & 0xFF) / 255) {}

    // The glow covers what the object leaves uncovered. Neither alpha nor the
    // channels can pass 255 or the alpha: the glow adds at most 255 - a to the alpha
    // and no more than that to any channel. The numbers are copied into locals: a
    // store into the row might otherwise change what a member reads.
    ZV_INLINE void put(std::uint32_t* row, const std::int32_t* values, int lo, int hi) const {
        const std::int32_t f = full;
        const float k = cover, r0 = cr, g0 = cg, b0 = cb;
        auto rounded = [](float v) { return static_cast<std::int32_t>(v + 0.5f); };
        for (int x = lo; x <= hi; ++x) {
            std::uint32_t p = row[x];
            auto a = static_cast<std::int32_t>(p >> 24);
            auto added = static_cast<float>(rounded(static_cast<float>(std::min(values[x], f)) * k *
                                                    static_cast<float>(255 - a)));
            auto r = static_cast<std::int32_t>((p >> 16) & 0xFF) + rounded(r0 * added);
            auto g = static_cast<std::int32_t>((p >> 8) & 0xFF) + rounded(g0 * added);
            auto b = static_cast<std::int32_t>(p & 0xFF) + rounded(b0 * added);
            auto na = a + static_cast<std::int32_t>(added);
            row[x] = static_cast<std::uint32_t>(na) << 24 |
                     static_cast<std::uint32_t>(r << 16 | g << 8 | b);
        }
    }
};

// Columns are followed in blocks when the vertical passes unite the spans of the
// rows a box reaches: the union's cost stays small however tall the box.
constexpr int kBlock = 16;

// The column sums and block cover of a vertical pass, as rows enter and leave its box.
struct ColumnBox {
    std::int32_t* sums;
    std::uint16_t* cover;
    long spans = 0;  // of the rows in the box

    // `sign` 1 for a row entering, -1 for one leaving.
    ZV_INLINE void take(const std::int32_t* row, const Span* from, const Span* to, int sign) {
        for (const Span* span = from; span != to; ++span) {
            // Span ends in locals: the sums are ints too, and might alias them otherwise.
            const int lo = span->lo, hi = span->hi;
            if (sign > 0)
                for (int x = lo; x <= hi; ++x) sums[x] += row[x];
            else
                for (int x = lo; x <= hi; ++x) sums[x] -= row[x];
            for (int b = lo / kBlock; b <= hi / kBlock; ++b)
                cover[b] = static_cast<std::uint16_t>(cover[b] + sign);
            spans += sign;
        }
    }
};

// The rows' spans in bands of rows, as boxes: what painting and clearing the picture
// need, in few pieces.
void inkedBoxes(Scratch& s, int height, InkedBoxes& boxes) {
    constexpr int kBand = 8;
    boxes.clear();
    for (int y0 = 0; y0 < height; y0 += kBand) {
        const int y1 = std::min(height, y0 + kBand);
        s.rowSpans.clear();
        int top = y1, bottom = y0 - 1;
        for (int y = y0; y < y1; ++y) {
            if (s.spans.begin(y) == s.spans.end(y)) continue;
            s.rowSpans.insert(s.rowSpans.end(), s.spans.begin(y), s.spans.end(y));
            top = std::min(top, y);
            bottom = y;
        }
        std::sort(s.rowSpans.begin(), s.rowSpans.end(), [](Span a, Span b) { return a.lo < b.lo; });
        const std::size_t first = boxes.size();
        for (const Span& span : s.rowSpans) {
            if (boxes.size() > first && span.lo - (boxes.back().x + boxes.back().width) < kMinGap)
                boxes.back().width = std::max(boxes.back().width, span.hi + 1 - boxes.back().x);
            else
                boxes.push_back({span.lo, top, span.hi + 1 - span.lo, bottom + 1 - top});
        }
    }
}

ZV_INLINE std::uint32_t* rowOf(const GlowJob& job, int y) {
    return reinterpret_cast<std::uint32_t*>(job.data + static_cast<std::ptrdiff_t>(y) * job.stride);
}

// The horizontal passes of rows [y0, y1): the ink of each row in `plane`, with its
// spans in `out`; beneath the picture at once when no vertical pass follows.
ZV_INLINE void horizontalRows(Scratch& m, const GlowJob& job, const Beneath& beneath, std::int32_t* plane,
                              int y0, int y1, RowSpans& out) {
    const int width = job.width;
    m.width = width;
    m.rowA.assign(static_cast<std::size_t>(width + 2 * (2 * job.rx + 1)), 0);
    m.totals.resize(m.rowA.size());
    out.reset(y0, y1 - y0);
    const bool last = !(job.ry > 0 && job.passes > 0);
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* row = rowOf(job, y);
        inkedSpans(row, width, std::max(kMinGap, 2 * job.rx + 2), m.rowSpans);
        std::int32_t* values = plane + static_cast<std::size_t>(y) * width;
        for (const Span& span : m.rowSpans)
            for (int x = span.lo; x <= span.hi; ++x) values[x] = kMaskOf[row[x] >> 24];
        if (job.rx > 0) horizontalPasses(m, values, job.rx, job.passes);
        for (const Span& span : m.rowSpans) out.add(span.lo, span.hi, 0);
        out.endRow();
        if (last)
            for (const Span& span : m.rowSpans) beneath.put(rowOf(job, y), values, span.lo, span.hi);
    }
}

// The vertical passes that make rows [y0, y1) of the last one, from the
// horizontal passes' `plane` and spans `first`, put beneath the picture as they
// come; their spans in `out`. Each earlier pass begins above the band and ends
// below it by a box's reach for every pass after it, so the last one reads rows
// made exactly as a sweep of the whole picture makes them.
ZV_INLINE void verticalBand(Scratch& m, const GlowJob& job, const Beneath& beneath, const std::int32_t* plane,
                            const RowSpans& first, int y0, int y1, RowSpans& out) {
    const int width = job.width, height = job.height, r = job.ry, vertical = job.passes;
    // Pass k makes rows [from(k), to(k)): the rows that pass k + 1 reads.
    auto from = [&](int k) ZV_INLINE_LAMBDA { return std::max(0, y0 - (vertical - k) * r); };
    auto to = [&](int k) ZV_INLINE_LAMBDA { return std::min(height, y1 + (vertical - k) * r); };
    // A pass at row y reads its input's rows y - r - 1 to y + r.
    const int ringRows = std::min(2 * r + 2, height);
    const std::size_t ringSize = static_cast<std::size_t>(ringRows) * width;
    const std::size_t cells = static_cast<std::size_t>(vertical - 1) * ringSize;
    if (m.values.size() < cells) m.values.resize(cells);
    auto ringRow = [&](int pass, int y) ZV_INLINE_LAMBDA {
        return m.values.data() + (pass - 1) * ringSize + static_cast<std::size_t>(y % ringRows) * width;
    };
    if (m.passSpans.size() < static_cast<std::size_t>(vertical)) m.passSpans.resize(vertical);
    for (int k = 1; k < vertical; ++k) m.passSpans[k].reset(from(k), to(k) - from(k));
    out.reset(y0, y1 - y0);
    auto spansOf = [&](int k) ZV_INLINE_LAMBDA -> RowSpans& {
        return k == vertical ? out : m.passSpans[k];
    };
    const int blocks = (width + kBlock - 1) / kBlock;
    m.sums.assign(static_cast<std::size_t>(vertical) * width, 0);
    m.cover.assign(static_cast<std::size_t>(vertical) * blocks, 0);
    std::array<ColumnBox, 16> boxes;
    for (int k = 0; k < vertical; ++k)
        boxes[k] = ColumnBox{m.sums.data() + static_cast<std::size_t>(k) * width,
                             m.cover.data() + static_cast<std::size_t>(k) * blocks};
    m.line.resize(static_cast<std::size_t>(width));
    const float scale = 1.0f / static_cast<float>(2 * r + 1);

    // Vertical pass `k` (from 1) at row y; the last puts its values beneath the
    // object as it goes, from a row that stays in cache.
    auto verticalRow = [&](int k, int y) ZV_INLINE_LAMBDA {
        ColumnBox& box = boxes[k - 1];
        const RowSpans& in = k == 1 ? first : m.passSpans[k - 1];
        RowSpans& made = spansOf(k);
        auto take = [&](int row, int sign) ZV_INLINE_LAMBDA {
            const std::int32_t* values =
                k == 1 ? plane + static_cast<std::size_t>(row) * width : ringRow(k - 1, row);
            box.take(values, in.begin(row), in.end(row), sign);
        };
        // The box's first row; rows above it never entered.
        const int top = std::max(0, from(k) - r);
        if (y == from(k))
            for (int i = top; i < y + r && i < height; ++i) take(i, 1);
        if (y + r < height) take(y + r, 1);
        if (y - r - 1 >= top) take(y - r - 1, -1);
        // Where no row in the box has a span the sums are exactly zero, so a run of
        // covered blocks holds every non-zero value of this row.
        const std::uint16_t* cover = box.cover;
        for (int b = 0; box.spans != 0 && b < blocks;) {
            if (cover[b] == 0) {
                std::uint64_t four;
                if (b + 4 <= blocks && (std::memcpy(&four, cover + b, sizeof four), four == 0))
                    b += 4;
                else
                    ++b;
                continue;
            }
            int end = b;
            while (end < blocks && cover[end] != 0) ++end;
            made.add(b * kBlock, std::min(width, end * kBlock) - 1, kMinGap);
            b = end;
        }
        made.endRow();
        const bool last = k == vertical;
        std::int32_t* dst = last ? m.line.data() : ringRow(k, y);
        const std::int32_t* sums = box.sums;
        for (const Span* span = made.begin(y); span != made.end(y); ++span) {
            const int lo = span->lo, hi = span->hi;
            for (int x = lo; x <= hi; ++x) dst[x] = boxMean(sums[x], scale);
            if (last) beneath.put(rowOf(job, y), dst, lo, hi);
        }
    };
    // One sweep down the band: each pass runs a box's reach behind the one it
    // reads, so the row it needs last has just been written.
    for (int t = from(1); t < y1 + (vertical - 1) * r; ++t)
        for (int k = 1; k <= vertical; ++k)
            if (const int y = t - (k - 1) * r; y >= from(k) && y < to(k)) verticalRow(k, y);
}

void horizontalRowsBaseline(Scratch& m, const GlowJob& job, const Beneath& beneath, std::int32_t* plane, int y0,
                            int y1, RowSpans& out) {
    horizontalRows(m, job, beneath, plane, y0, y1, out);
}
void verticalBandBaseline(Scratch& m, const GlowJob& job, const Beneath& beneath, const std::int32_t* plane,
                          const RowSpans& first, int y0, int y1, RowSpans& out) {
    verticalBand(m, job, beneath, plane, first, y0, y1, out);
}

#ifdef ZV_WIDE_VECTORS
[[gnu::target("avx2")]] void horizontalRowsWide(Scratch& m, const GlowJob& job, const Beneath& beneath,
                                                std::int32_t* plane, int y0, int y1, RowSpans& out) {
    horizontalRows(m, job, beneath, plane, y0, y1, out);
}
[[gnu::target("avx2")]] void verticalBandWide(Scratch& m, const GlowJob& job, const Beneath& beneath,
                                              const std::int32_t* plane, const RowSpans& first, int y0, int y1,
                                              RowSpans& out) {
    verticalBand(m, job, beneath, plane, first, y0, y1, out);
}
#endif

// One pixel of OVER: Cairo's (pixman's) arithmetic, each channel of the target
// times the picture's inverse alpha, rounded as (t + t / 256) / 256 with
// t = x * a + 128, then added to the picture's with saturation.
ZV_INLINE std::uint32_t overPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t ia = 255 - (s >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t t = ((d >> shift) & 0xFF) * ia + 0x80;
        t = (t + (t >> 8)) >> 8;
        out |= std::min<std::uint32_t>(255, ((s >> shift) & 0xFF) + t) << shift;
    }
    return out;
}

ZV_INLINE void overRow(std::uint32_t* dst, const std::uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = overPixel(src[i], dst[i]);
}

#ifdef ZV_WIDE_VECTORS
// Target channels in 16-bit lanes times the inverse alphas that `spread` picks.
[[gnu::target("avx2")]] inline __m256i overScaled(__m256i d16, __m256i inverse, __m256i spread) {
    const __m256i a = _mm256_shuffle_epi8(inverse, spread);
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d16, a), _mm256_set1_epi16(0x80));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x0101));
}

// Eight pixels at a time in 16-bit lanes, as pixman's vector paths do; a run of
// eight with no alpha leaves the target as it is.
[[gnu::target("avx2")]] void overRowWide(std::uint32_t* dst, const std::uint32_t* src, int n) {
    const __m256i zero = _mm256_setzero_si256(), alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // In each 16-bit lane, the inverse alpha of its pixel: byte 3 (or 11) of its
    // half of the 128-bit lane, spread over four channels.
    const __m256i spread = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                            3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (_mm256_testz_si256(s, alphas)) continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i inverse = _mm256_xor_si256(s, _mm256_set1_epi8(-1));
        // unpacklo takes pixels 0-1 (and 4-5) of each 128-bit lane, unpackhi 2-3 (6-7);
        // their alphas sit at bytes 3, 7 (and 11, 15) of the inverse.
        const __m256i lo = overScaled(_mm256_unpacklo_epi8(d, zero), inverse, spread);
        const __m256i hi = overScaled(_mm256_unpackhi_epi8(d, zero), _mm256_srli_si256(inverse, 8), spread);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi)));
    }
    overRow(dst + i, src + i, n - i);
}
#endif

struct OverJob {
    unsigned char* dst;
    int dstStride;
    const unsigned char* src;
    int srcStride;
    int dx, dy;  // a picture pixel (x, y) lies over the target's (x + dx, y + dy)
};

constexpr int kAhead = 2;

template <class Row>
ZV_INLINE void overBoxes(const OverJob& job, const PixelBox* boxes, std::size_t count, Row row) {
    for (std::size_t k = 0; k < count; ++k) {
        const PixelBox& b = boxes[k];
        for (int y = b.y; y < b.y + b.height; ++y) {
            auto* dst = reinterpret_cast<std::uint32_t*>(
                job.dst + static_cast<std::ptrdiff_t>(y + job.dy) * job.dstStride) + b.x + job.dx;
            auto* src = reinterpret_cast<const std::uint32_t*>(
                job.src + static_cast<std::ptrdiff_t>(y) * job.srcStride) + b.x;
#if defined(__GNUC__) || defined(__clang__)
            // A box's rows are short runs a whole row apart, which the processor does
            // not fetch ahead by itself: the next rows are asked for while this one is
            // composited.
            if (y + kAhead < b.y + b.height)
                for (int x = 0; x < b.width; x += 16) {
                    __builtin_prefetch(reinterpret_cast<const unsigned char*>(dst + x) + kAhead * job.dstStride, 1);
                    __builtin_prefetch(reinterpret_cast<const unsigned char*>(src + x) + kAhead * job.srcStride, 0);
                }
#endif
            row(dst, src, b.width);
        }
    }
}

void overBaseline(const OverJob& job, const PixelBox* boxes, std::size_t count) {
    overBoxes(job, boxes, count, overRow);
}

#ifdef ZV_WIDE_VECTORS
[[gnu::target("avx2")]] void overWide(const OverJob& job, const PixelBox* boxes, std::size_t count) {
    overBoxes(job, boxes, count, overRowWide);
}
#endif

bool baselineOnly = false;
int forcedPieceRows = 0;  // for tests

// Below this many pixels a picture's glow, or its compositing, is not worth
// handing out.
constexpr int kSplitPixels = 1 << 16;

void runOver(const OverJob& job, const InkedBoxes& boxes) {
    auto over = overBaseline;
#ifdef ZV_WIDE_VECTORS
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide && !baselineOnly) over = overWide;
#endif
    inRunsOfBoxes(boxes, [&](const PixelBox* first, std::size_t count) { over(job, first, count); });
}

struct GlowLoops {
    decltype(&horizontalRowsBaseline) horizontal;
    decltype(&verticalBandBaseline) vertical;
};

GlowLoops glowLoops() {
#ifdef ZV_WIDE_VECTORS
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide && !baselineOnly) return {horizontalRowsWide, verticalBandWide};
#endif
    return {horizontalRowsBaseline, verticalBandBaseline};
}

// A band's vertical passes begin above it and end below it by their reach: bands
// shorter than this would make more rows again than their own.
constexpr int kLeastBand = 48;

int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// Pieces of rows go to the helper threads: the horizontal passes row by row, then
// the vertical ones band by band, each band's passes reading the first's rows.
void runGlow(Scratch& m, const GlowJob& job) {
    const GlowLoops loops = glowLoops();
    const Beneath beneath(job);
    const int width = job.width, height = job.height;
    const std::size_t cells = static_cast<std::size_t>(height) * width;
    if (m.plane.size() < cells) m.plane.resize(cells);
    const bool split = forcedPieceRows > 0 || cells >= kSplitPixels;
    PixelWorkers* workers = split ? &PixelWorkers::shared() : nullptr;
    const int threads = workers ? workers->threads() : 1;
    int rowsEach = height, bandRows = height;
    if (forcedPieceRows > 0) {
        rowsEach = bandRows = forcedPieceRows;
    } else if (threads > 1) {
        rowsEach = std::max(8, ceilDiv(height, 4 * threads));
        bandRows = std::max(kLeastBand, ceilDiv(height, threads));
    }
    auto joined = [](std::vector<RowSpans>& pieces, int count, RowSpans& into) {
        if (count == 1) return std::swap(into, pieces[0]);
        into.reset(0, 0);
        for (int i = 0; i < count; ++i) into.append(pieces[static_cast<std::size_t>(i)]);
    };
    const int rowPieces = ceilDiv(height, rowsEach);
    if (m.pieces.size() < static_cast<std::size_t>(rowPieces)) m.pieces.resize(rowPieces);
    auto run = [&](int pieces, auto&& piece) {
        if (workers) return workers->run(pieces, piece);
        for (int i = 0; i < pieces; ++i) piece(i);
    };
    run(rowPieces, [&](int i) {
        loops.horizontal(scratch(), job, beneath, m.plane.data(), i * rowsEach,
                         std::min(height, (i + 1) * rowsEach), m.pieces[static_cast<std::size_t>(i)]);
    });
    if (!(job.ry > 0 && job.passes > 0)) return joined(m.pieces, rowPieces, m.spans);
    joined(m.pieces, rowPieces, m.first);
    const int bands = ceilDiv(height, bandRows);
    if (m.pieces.size() < static_cast<std::size_t>(bands)) m.pieces.resize(bands);
    run(bands, [&](int i) {
        Scratch& own = scratch();
        loops.vertical(own, job, beneath, m.plane.data(), m.first, i * bandRows,
                       std::min(height, (i + 1) * bandRows), m.pieces[static_cast<std::size_t>(i)]);
        own.releasePiece();
    });
    joined(m.pieces, bands, m.spans);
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

bool compositeOver(cairo_surface_t* target, cairo_surface_t* picture, const InkedBoxes& boxes,
                   const PixelBox& clip) {
    for (cairo_surface_t* s : {target, picture})
        if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE ||
            cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32 ||
            cairo_image_surface_get_data(s) == nullptr)
            return false;
    double tx, ty, px, py;
    cairo_surface_get_device_offset(target, &tx, &ty);
    cairo_surface_get_device_offset(picture, &px, &py);
    if (tx != std::floor(tx) || ty != std::floor(ty) || px != std::floor(px) || py != std::floor(py))
        return false;
    // Device pixel = own pixel - offset.
    const int dx = static_cast<int>(tx - px), dy = static_cast<int>(ty - py);
    // The clip and the target's own pixels, in the picture's pixels.
    const int left = std::max(clip.x + static_cast<int>(px), -dx);
    const int top = std::max(clip.y + static_cast<int>(py), -dy);
    const int right = std::min(clip.x + clip.width + static_cast<int>(px),
                               cairo_image_surface_get_width(target) - dx);
    const int bottom = std::min(clip.y + clip.height + static_cast<int>(py),
                                cairo_image_surface_get_height(target) - dy);
    const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    InkedBoxes cut;
    cut.reserve(boxes.size());
    for (const PixelBox& b : boxes) {
        const int x0 = std::max({b.x, left, 0}), y0 = std::max({b.y, top, 0});
        const int x1 = std::min({b.x + b.width, right, width}), y1 = std::min({b.y + b.height, bottom, height});
        if (x1 > x0 && y1 > y0) cut.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    if (cut.empty()) return true;
    cairo_surface_flush(target);
    cairo_surface_flush(picture);
    const OverJob job{cairo_image_surface_get_data(target), cairo_image_surface_get_stride(target),
                      cairo_image_surface_get_data(picture), cairo_image_surface_get_stride(picture), dx, dy};
    runOver(job, cut);
    for (const PixelBox& b : cut)
        cairo_surface_mark_dirty_rectangle(target, b.x + dx, b.y + dy, b.width, b.height);
    return true;
}

// Runs of about equal pixels, one to a thread.
void inRunsOfBoxes(const InkedBoxes& boxes, const std::function<void(const PixelBox*, std::size_t)>& work) {
    std::size_t pixels = 0;
    for (const PixelBox& b : boxes) pixels += static_cast<std::size_t>(b.width) * b.height;
    if (pixels < kSplitPixels && forcedPieceRows == 0) return work(boxes.data(), boxes.size());
    PixelWorkers& workers = PixelWorkers::shared();
    const int runs = forcedPieceRows > 0 ? workers.threads()
                                         : static_cast<int>(std::min<std::size_t>(
                                               static_cast<std::size_t>(workers.threads()), pixels / kSplitPixels + 1));
    if (runs <= 1) return work(boxes.data(), boxes.size());
    std::vector<std::size_t> starts{0};
    std::size_t sum = 0;
    for (std::size_t k = 0; k < boxes.size() && static_cast<int>(starts.size()) < runs; ++k) {
        sum += static_cast<std::size_t>(boxes[k].width) * boxes[k].height;
        if (sum * static_cast<std::size_t>(runs) >= pixels * starts.size()) starts.push_back(k + 1);
    }
    starts.push_back(boxes.size());
    workers.run(static_cast<int>(starts.size()) - 1, [&](int i) {
        const std::size_t from = starts[static_cast<std::size_t>(i)], to = starts[static_cast<std::size_t>(i) + 1];
        if (to > from) work(boxes.data() + from, to - from);
    });
}

void useBaselineGlow(bool baseline) {
    baselineOnly = baseline;
}

void splitGlowRows(int rows) {
    forcedPieceRows = std::max(0, rows);
}

double glowReach(const stage::GlowFilter& glow, double pixelsPerUnit) {
    int passes = passesOf(glow);
    int rx = boxRadius(glow.blurX, pixelsPerUnit), ry = boxRadius(glow.blurY, pixelsPerUnit);
    return static_cast<double>(passes * std::max(rx, ry)) + 1;
}

bool applyGlow(cairo_surface_t* image, const stage::GlowFilter& glow, double pixelsPerUnit,
               InkedBoxes* inked) {
    if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) return false;
    double glowAlpha = std::isfinite(glow.alpha) ? std::clamp(glow.alpha, 0.0, 1.0) : 0.0;
    double strength = std::isfinite(glow.strength) ? std::clamp(glow.strength, 0.0, 255.0) : 0.0;
    if (glowAlpha <= 0 || strength <= 0) return false;
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    if (data == nullptr) return false;
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image);
    if (width <= 0 || height <= 0) return false;

    Scratch& m = scratch();
    const GlowJob job{data,
                      width,
                      height,
                      stride,
                      passesOf(glow),
                      boxRadius(glow.blurX, pixelsPerUnit),
                      boxRadius(glow.blurY, pixelsPerUnit),
                      strength,
                      glowAlpha,
                      glow.color};
    runGlow(m, job);
    if (inked) inkedBoxes(m, height, *inked);
    m.release();
    cairo_surface_mark_dirty(image);
    return true;
}

}  // namespace zv::render
