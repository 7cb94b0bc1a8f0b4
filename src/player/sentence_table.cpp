/*
 * Turns a timeline's labels into a table of sentences and converts between frames and track
 * positions. The table's vectors run in parallel, with the sentence number as their index.
 * trackPlace maps a playhead to a position and sentenceAt maps a position back to a sentence; both
 * count from 2, as layoutBar does, so the three must change together.
 */
#include "player/sentence_table.hpp"

#include "stage/numbers.hpp"

namespace zv::player {

bool isSentenceLabel(std::string_view name, double variant) {
    if (name.empty()) return false;
    // Only a one-character decimal text can equal one character.
    std::string last(1, name.back());
    // Variant 8 accepts only the endings 8 and 9, as 10 has two characters.
    for (int i = 0; i < 3; ++i)
        if (stage::numberToText(variant + i) == last) return true;
    return false;
}

SentenceTable buildSentenceTable(const std::vector<stage::FrameLabel>& labels, double variant, int totalFrames) {
    SentenceTable t;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!isSentenceLabel(labels[i].name, variant)) continue;
        // The end is exclusive and frames count from 1: labels at 1 and 31 on 100 frames end at 31
        // and 101, for lengths of 30 and 70.
        int end = i + 1 < labels.size() ? labels[i + 1].frame : totalFrames + 1;
        t.BeginFrame.push_back(labels[i].frame);
        t.EndFrame.push_back(end);
        t.LabelNameFrame.push_back(labels[i].name);
        // The index among all labels, not the sentence number, so that answerSplit can compare it
        // with firstAnswerLabel.
        t.LabelNumberFrame.push_back(static_cast<int>(i));
        t.TotalFrames += end - labels[i].frame;
        ++t.NumberOfLabels;
    }
    return t;
}

std::size_t firstAnswerLabel(const std::vector<stage::FrameLabel>& labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string& n = labels[i].name;
        if (n == "pasokh_0" || n == "pasokh_1" || n == "pasokh_2") return i;
    }
    return 0;
}

double answerSplit(const SentenceTable& table, std::size_t answerLabel) {
    double split = 0;
    for (std::size_t k = 0; k < table.NumberOfLabels; ++k)
        if (static_cast<std::size_t>(table.LabelNumberFrame[k]) < answerLabel)
            split += table.EndFrame[k] - table.BeginFrame[k];
    return split;
}

double lengthBefore(const SentenceTable& table, std::size_t k) {
    double s = 0;
    for (std::size_t i = 0; i < k && i < table.NumberOfLabels; ++i) s += table.EndFrame[i] - table.BeginFrame[i];
    return s;
}

std::optional<TrackPlace> trackPlace(const SentenceTable& table, std::string_view currentLabel, int frame) {
    if (currentLabel.empty()) return std::nullopt;
    for (std::size_t k = 0; k < table.NumberOfLabels; ++k) {
        if (table.LabelNameFrame[k] != currentLabel) continue;
        // With sentences of 30 and 70 frames starting at 1 and 31, frame 41 gives 2 + 30 + 10 =
        // 42.
        return TrackPlace{k, 2 + lengthBefore(table, k) + (frame - table.BeginFrame[k])};
    }
    return std::nullopt;
}

std::optional<std::size_t> sentenceAt(const SentenceTable& table, double position, std::ptrdiff_t bound) {
    double end = 2;
    // The bound is signed because callers pass the sentence count less 1 or 2; a negative bound
    // finds nothing.
    for (std::ptrdiff_t k = 0; k <= bound && k < static_cast<std::ptrdiff_t>(table.NumberOfLabels); ++k) {
        end += table.EndFrame[k] - table.BeginFrame[k];
        // A position equal to the end belongs to the next sentence: after a first sentence of 30
        // frames, 31 is still in it and 32 is not.
        if (end > position) return static_cast<std::size_t>(k);
    }
    return std::nullopt;
}

}  // namespace zv::player
