#pragma once
// The floor of any frame at the design size: clearing a buffer of that size and
// copying it out, as fast as the C library does it. Benchmarks time a floor right
// after each frame they measure, so that both see the same machine at the same
// moment, and report their frames as multiples of it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zv::bench {

constexpr int kDesignWidth = 2050, kDesignHeight = 1325;

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class FrameFloor {
public:
    // One clear and copy, in seconds.
    double once() {
        const auto start = Clock::now();
        std::memset(buffer_.data(), 0, buffer_.size() * sizeof(std::uint32_t));
        std::memcpy(shown_.data(), buffer_.data(), buffer_.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(shown_.data());
        benchmark::ClobberMemory();
        return secondsSince(start);
    }
    // The floor: the fastest of a few. A frame just drawn pushes the buffers out of
    // the cache, and a floor timed cold would be two to three times slower, which
    // flatters every frame measured against it.
    double measure() {
        double fastest = once();
        for (int i = 1; i < kRuns; ++i) fastest = std::min(fastest, once());
        return fastest;
    }

private:
    static constexpr int kRuns = 5;
    std::vector<std::uint32_t> buffer_ = std::vector<std::uint32_t>(std::size_t{kDesignWidth} * kDesignHeight);
    std::vector<std::uint32_t> shown_ = std::vector<std::uint32_t>(buffer_.size());
};

// Frames each followed by a floor: the frames' time as a multiple of the floors'.
class FloorRatio {
public:
    // Takes a frame's time and measures the floor beside it; returns the frame's
    // own ratio.
    double add(double frameSeconds) {
        const double floor = floor_.measure();
        frames_ += frameSeconds;
        floors_ += floor;
        return frameSeconds / floor;
    }
    double ratio() const { return floors_ > 0 ? frames_ / floors_ : 0; }

private:
    FrameFloor floor_;
    double frames_ = 0, floors_ = 0;
};

}  // namespace zv::bench
