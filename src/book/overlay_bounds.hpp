#pragma once
// The work that an overlay file declares, bounded before the renderer ever plays it:
// an outside file must not be able to hold a frame for more than a small share of
// its time. Counts are effective ones, as the player would build them: a shape inside
// a repeater counts once per copy, a precomposition once per layer that uses it.

#include <string>
#include <string_view>

namespace zv::book {

struct LottieBounds {
    double largestSide = 2048;       // "w" and "h", in the file's own units (the design is 2050 wide)
    double layers = 1000;            // layers, precompositions expanded
    double precompositionDepth = 8;  // a precomposition inside a precomposition ...
    double groupDepth = 32;          // groups inside groups
    double repeaterCopies = 1000;    // the copies of one repeater
    double shapes = 5000;            // shape items, with every copy counted
    double points = 50000;           // path vertices and star points, with every copy counted
    // What filling the paths costs grows with how far their edges run down the
    // frame: the rise of every path edge, summed, in frame heights, every copy counted.
    double edgeHeights = 100;
};

// The bound the text exceeds, named ("repeater copies"), or empty when it keeps
// within every one. Text that is not a Lottie object is left to the caller's check.
std::string lottieBoundExceeded(std::string_view json, const LottieBounds& bounds = {});

}  // namespace zv::book
