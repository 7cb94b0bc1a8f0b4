#pragma once
// The sentences of a page's timeline for one explanation variant, and the track
// position that a playhead has on them. A sentence runs from its label to the next
// label of any kind; frames under labels that the variant does not take belong to
// no sentence, so the track position skips them.

#include <optional>
#include <string_view>
#include <vector>

#include "player/page_state.hpp"
#include "stage/clip.hpp"

namespace zv::player {

// Whether the label's last character is the digit of v, v + 1 or v + 2.
bool isSentenceLabel(std::string_view name, double variant);

// The table of `labels` (in frame order) for `variant`. A sentence label with no
// label after it runs to the end of the timeline (`totalFrames`).
SentenceTable buildSentenceTable(const std::vector<stage::FrameLabel>& labels, double variant, int totalFrames);

// Where the first answer label ("pasokh_0" to "pasokh_2") stands among all labels,
// 0 when there is none.
std::size_t firstAnswerLabel(const std::vector<stage::FrameLabel>& labels);

// The answer split in track units: the summed length of the sentences whose label
// lies before the first answer label.
double answerSplit(const SentenceTable& table, std::size_t answerLabel);

// The summed length of sentences 0..k-1.
double lengthBefore(const SentenceTable& table, std::size_t k);

struct TrackPlace {
    std::size_t sentence = 0;
    double position = 0;  // 2 on the first frame of the first sentence
};

// The track position of `frame` when `currentLabel` opens a sentence of the table
// (the first of that name), else nothing.
std::optional<TrackPlace> trackPlace(const SentenceTable& table, std::string_view currentLabel, int frame);

// The sentence among 0..bound whose track positions hold `position` (a position
// below 2 falls in sentence 0), else nothing.
std::optional<std::size_t> sentenceAt(const SentenceTable& table, double position, std::ptrdiff_t bound);

}  // namespace zv::player
