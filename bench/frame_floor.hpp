#pragma once
// The floor of any frame at the design size: clearing a buffer of that size and
// copying it out. Benchmarks report their frames as multiples of it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zv::bench {

constexpr int kDesignWidth = 2050, kDesignHeight = 1325;

class FrameFloor {
public:
    void clearAndCopy() {
        std::fill(buffer_.begin(), buffer_.end(), 0xFF22303Cu);
        std::memcpy(shown_.data(), buffer_.data(), buffer_.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(shown_.data());
        benchmark::ClobberMemory();
    }
    // The mean of `runs` clear-and-copies, in seconds, after one to warm the caches.
    double meanSeconds(int runs) {
        clearAndCopy();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i) clearAndCopy();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    }

private:
    std::vector<std::uint32_t> buffer_ = std::vector<std::uint32_t>(std::size_t{kDesignWidth} * kDesignHeight);
    std::vector<std::uint32_t> shown_ = std::vector<std::uint32_t>(buffer_.size());
};

}  // namespace zv::bench
