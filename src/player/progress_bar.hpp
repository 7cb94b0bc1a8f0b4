#pragma once
// The progress bar's picture: on a track (a strip, horizontal when wider than high),
// the question band and the answer band, split where the answer begins, and a
// separator at every sentence start and one past the end. The knob stands at the
// track position, one track unit being the track's length over TotalFrames.

#include <cstdint>
#include <vector>

#include "player/page_state.hpp"
#include "stage/geometry.hpp"

namespace zv::player {

inline constexpr std::uint32_t kSeparatorColor = 0x99FF33;

struct BarPiece {
    stage::Rect rect;
    std::uint32_t color = 0;
};

struct BarLayout {
    std::vector<BarPiece> bands;       // question band, then answer band; none without an answer split
    std::vector<BarPiece> separators;  // NumberOfLabels + 1 of them
};

struct BandColors {
    std::uint32_t question = 0, answer = 0;
};

// The colours that the first letter of SoalJavab chooses: S, J, B, T; black otherwise.
BandColors bandColors(std::string_view soalJavab, const PageState& colors);

bool isVertical(const stage::Rect& track);  // a square track counts as vertical

// `answerLabel`: where the first answer label stands among all labels (0: no bands).
BarLayout layoutBar(const SentenceTable& table, std::size_t answerLabel, double split, const stage::Rect& track,
                    BandColors colors);

// The knob's place for a track position.
stage::Point knobPlace(const stage::Rect& track, double position, double totalFrames);

}  // namespace zv::player
