/*
 * Checks the path from a timeline's labels to the progress bar drawn on a page. buildSentenceTable
 * picks the labels that open a sentence in a variant and joins their stretches into one track
 * without gaps; trackPlace turns a playhead frame into a position on it. layoutBar and knobPlace
 * then scale track units to the track's rectangle. The first tests call these functions alone with
 * worked numbers, and the ones on a page run the same labels through a start, a build of the boxes
 * and UpdateSlider, in that order.
 */
#include <gtest/gtest.h>

#include <array>

#include "player/progress_bar.hpp"
#include "player/sentence_table.hpp"
#include "player_fixture.hpp"

namespace zv::player {
namespace {

// A1 3, B0 40, C2 60, "pasokh_1" 100, D3 130, E4 155, closing Z 170.
std::vector<stage::FrameLabel> exampleLabels() {
    // The last digits are spread so that variants 0, 1 and 2 each pick a different set of
    // sentences, while "Z" never opens one.
    return {{"A1", 3}, {"B0", 40}, {"C2", 60}, {"pasokh_1", 100}, {"D3", 130}, {"E4", 155}, {"Z", 170}};
}

struct VariantCase {
    double variant;
    std::vector<int> begins, ends;
    std::vector<std::string> names;
    double total;
    double split;  // the answer split in track units
};

TEST(SentenceTable, CutsTheTimelineForEachVariant) {
    // A sentence runs from its label to the next label of any kind. In variant 1 "A1" therefore
    // ends at 40 although "B0" itself is skipped, and the total is 1 + 37 + 40 + 30 + 25 = 133.
    const VariantCase cases[] = {
        {0, {3, 40, 60, 100}, {40, 60, 100, 130}, {"A1", "B0", "C2", "pasokh_1"}, 128, 97},
        {1, {3, 60, 100, 130}, {40, 100, 130, 155}, {"A1", "C2", "pasokh_1", "D3"}, 133, 77},
        {2, {60, 130, 155}, {100, 155, 170}, {"C2", "D3", "E4"}, 81, 40},
    };
    auto labels = exampleLabels();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        SentenceTable t = buildSentenceTable(labels, c.variant, 200);
        EXPECT_EQ(t.NumberOfLabels, c.begins.size());
        EXPECT_EQ(t.BeginFrame, c.begins);
        EXPECT_EQ(t.EndFrame, c.ends);
        EXPECT_EQ(t.LabelNameFrame, c.names);
        EXPECT_EQ(t.TotalFrames, c.total);
        // This index counts all labels and not the rows of the table: "pasokh_1" is label 3 here,
        // but row 2 in variant 1 and no row at all in variant 2. The split sums the sentences
        // before it, in variant 1 37 + 40 = 77.
        EXPECT_EQ(firstAnswerLabel(labels), 3u);
        // Where some label before the answer is not a sentence label, only the
        // sentences before the answer label count.
        EXPECT_EQ(answerSplit(t, firstAnswerLabel(labels)), c.split);
    }
}

// A position is 2, plus the lengths of the earlier sentences, plus the frames since the label. In
// variant 1 frame 100 gives 2 + 37 + 40 = 79. Skipped stretches take no room: there frame 39 is
// position 38 and frame 60 is position 39.
TEST(SentenceTable, TrackPositionsFollowThePlayheadOverTheSentencesOnly) {
    struct Position {
        int frame;
        double expected;  // -1: the label opens no sentence, the position stays
    };
    const std::pair<double, std::vector<Position>> cases[] = {
        {0, {{1, -1}, {3, 2}, {39, 38}, {40, 39}, {60, 59}, {100, 99}, {129, 128}, {130, -1}, {169, -1}}},
        {1, {{3, 2}, {39, 38}, {40, -1}, {59, -1}, {60, 39}, {100, 79}, {130, 109}, {154, 133}}},
        {2, {{1, -1}, {59, -1}, {60, 2}, {99, 41}, {100, -1}, {129, -1}, {130, 42}, {155, 67}, {169, 81}}},
    };
    auto labels = exampleLabels();
    for (const auto& [variant, positions] : cases) {
        SentenceTable t = buildSentenceTable(labels, variant, 200);
        for (const auto& p : positions) {
            SCOPED_TRACE(::testing::Message() << "variant " << variant << " frame " << p.frame);
            // The label in force is the last one at or before the frame, which relies on the
            // labels being in frame order. Ahead of the first label the name stays empty and no
            // place is found.
            std::string label;
            for (auto& l : labels)
                if (l.frame <= p.frame) label = l.name;
            auto place = trackPlace(t, label, p.frame);
            if (p.expected < 0) {
                EXPECT_FALSE(place);
            } else {
                ASSERT_TRUE(place);
                EXPECT_EQ(place->position, p.expected);
            }
        }
    }
}

// The last character must equal the variant, the variant + 1 or the variant + 2, written as a
// number. Variant 0 takes 0, 1 and 2; variant 8 takes 8 and 9, as one character can't equal 10;
// variant -1 takes 0 and 1.
TEST(SentenceTable, OnlyTheLastCharacterCounts) {
    const std::tuple<const char*, double, bool> cases[] = {
        {"s12", 0, true},   // ends in 2
        {"s12", 2, true},   {"s13", 0, false}, {"s14", 2, true},
        {"pasokh_0", 0, true}, {"pasokh_0", 1, false}, {"pasokh_2", 2, true},
        {"payan", 0, false},  // a letter is never a sentence label
        {"x8", 8, true},    {"x9", 8, true},   {"x0", 8, false},  // 10 has two characters
        {"x0", -1, true},   {"x1", -1, true},  {"x2", -1, false},
        {"", 0, false},
    };
    for (auto [name, variant, expected] : cases)
        EXPECT_EQ(isSentenceLabel(name, variant), expected) << name << " in variant " << variant;
}

TEST(SentenceTable, EdgeTimelines) {
    // No label at all: empty, and the track ends at 1.
    SentenceTable none = buildSentenceTable({}, 0, 100);
    EXPECT_EQ(none.NumberOfLabels, 0u);
    EXPECT_EQ(none.TotalFrames, 1);
    EXPECT_FALSE(trackPlace(none, "", 10));
    // A closing sentence label runs to the end of the timeline.
    SentenceTable open = buildSentenceTable({{"a0", 10}, {"b1", 50}}, 0, 80);
    // The end is exclusive, one past the last frame, so frame 80 is counted and the sentence is 81
    // - 50 = 31 frames long.
    EXPECT_EQ(open.EndFrame, (std::vector<int>{50, 81}));
    EXPECT_EQ(open.TotalFrames, 1 + 40 + 31);
    // Two labels of one name: the later one counts from the earlier label's frame.
    SentenceTable twice = buildSentenceTable({{"a0", 10}, {"b1", 20}, {"a0", 30}, {"z", 40}}, 0, 50);
    EXPECT_EQ(trackPlace(twice, "a0", 35)->position, 2 + 25);
    // An answer label as the first label makes no bands.
    EXPECT_EQ(firstAnswerLabel({{"pasokh_2", 3}, {"a2", 10}, {"z", 20}}), 0u);
}

// Bands and separators as rectangles (x, y, width, height), and the knob at some
// track positions.
struct BarCase {
    const char* what;
    stage::Rect track;
    std::vector<std::array<double, 4>> bands, separators;
    std::vector<std::pair<double, stage::Point>> knob;
};

// Places are the track's start plus track units times the scale, 640 / 128 = 5 or 512 / 128 = 4.
// The question band is 97 * 5 = 485 wide and the answer band takes the other 31 * 5 = 155. Both
// scales are whole numbers, so the doubles can be compared exactly.
TEST(ProgressBar, BandsSeparatorsAndKnobOnEachKindOfTrack) {
    // A separator is 5 thick on either track and ends where its sentence begins: 290 + 5 = 100 +
    // 39 * 5. The closing one ends at position 129, one past the total, and so reaches beyond the
    // track.
    const BarCase cases[] = {
        {"horizontal, 5 units a track unit",
         stage::Rect::of(100, 500, 640, 10),
         {{100, 500, 485, 10}, {585, 500, 155, 10}},
         {{105, 500, 5, 10}, {290, 500, 5, 10}, {390, 500, 5, 10}, {590, 500, 5, 10}, {740, 500, 5, 10}},
         {{2, {110, 510}}, {39, {295, 510}}, {99, {595, 510}}, {128, {740, 510}}}},
        {"vertical, 4 units a track unit",
         stage::Rect::of(900, 60, 10, 512),
         {{900, 60, 10, 388}, {900, 448, 10, 124}},
         {{900, 63, 10, 5}, {900, 211, 10, 5}, {900, 291, 10, 5}, {900, 451, 10, 5}, {900, 571, 10, 5}},
         {{2, {900, 68}}, {99, {900, 456}}, {128, {900, 572}}}},
    };
    SentenceTable t = buildSentenceTable(exampleLabels(), 0, 200);
    auto asArray = [](const stage::Rect& r) { return std::array<double, 4>{r.x, r.y, r.width, r.height}; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BarLayout bar = layoutBar(t, 3, 97, c.track, bandColors("S", PageState{}));
        std::vector<std::array<double, 4>> bands, separators;
        for (auto& b : bar.bands) bands.push_back(asArray(b.rect));
        for (auto& s : bar.separators) {
            separators.push_back(asArray(s.rect));
            EXPECT_EQ(s.color, kSeparatorColor);
        }
        EXPECT_EQ(bands, c.bands);
        EXPECT_EQ(separators, c.separators);
        for (auto [position, at] : c.knob) {
            // Only the coordinate along the track changes. Across it the knob stays on the lower
            // edge of the horizontal track, 500 + 10, and on the left edge of the vertical one,
            // 900.
            stage::Point p = knobPlace(c.track, position, t.TotalFrames);
            EXPECT_EQ(p.x, at.x) << position;
            EXPECT_EQ(p.y, at.y) << position;
        }
    }
    // A square track is laid out as a vertical one.
    EXPECT_TRUE(isVertical(stage::Rect::of(0, 0, 10, 10)));
}

// The letter is matched with its case, so "s" gets 0 and 0 like an empty text. "B" joins the
// question colour of "S" to the answer colour of "J".
TEST(ProgressBar, BandColoursByFirstLetter) {
    PageState c;
    const std::tuple<const char*, std::uint32_t, std::uint32_t> cases[] = {
        {"S", 0x00CCFF, 0x00CCFF}, {"J", 0xA15F5D, 0xA15F5D}, {"B", 0x00CCFF, 0xA15F5D},
        {"T", 0xFF854D, 0xFF854D}, {"D", 0, 0},  // a spread menu
        {"s", 0, 0},               {"", 0, 0},
    };
    for (auto [letter, question, answer] : cases) {
        BandColors b = bandColors(letter, c);
        EXPECT_EQ(b.question, question) << letter;
        EXPECT_EQ(b.answer, answer) << letter;
    }
}

TEST(ProgressBar, NoBandsWithoutAnAnswerSplitAndOneSeparatorForAnEmptyTable) {
    // An answer label index of 0 stands for no split, hence no bands. With no sentences, the one
    // separator left is the closing one.
    BarLayout bar = layoutBar(SentenceTable{}, 0, 0, stage::Rect::of(0, 0, 100, 10), {});
    EXPECT_TRUE(bar.bands.empty());
    ASSERT_EQ(bar.separators.size(), 1u);
    // Its far edge lies two track lengths beyond the start.
    EXPECT_EQ(bar.separators[0].rect.right(), 200);
}

// ---- on a page ----

using testing::PlayerFixture;

class ProgressBarOnPage : public PlayerFixture {};

TEST_F(ProgressBarOnPage, APhoneStartBuildsOneLayerAboveTwoLogos) {
    testing::BookSpec book;
    book.question.labels = exampleLabels();
    book.question.frames = 200;
    build(book);
    auto& q = question();
    start(q);
    EXPECT_EQ(q.NumberOfLabels, 4u);
    EXPECT_EQ(q.TotalFrames, 128);
    ASSERT_TRUE(q.BoxContainer);
    EXPECT_EQ(q.childAt(q.numChildren() - 1), q.BoxContainer);
    EXPECT_EQ(q.logoLoads, 2) << "the logo hook, under the layer on a book page (drawing_page_test.cpp)";
    // The second build took the first one's layer off the page.
    int layers = 0;
    // An unnamed container among the page's children is counted as a bar layer. A rebuild that
    // left the old layer in place would give 2.
    for (auto& c : q.children())
        if (c->kind() == stage::ObjectKind::Container && c->name().empty()) ++layers;
    EXPECT_EQ(layers, 1);
    // Bands first, then the five separators.
    ASSERT_EQ(q.BoxContainer->numChildren(), 7);
    // Four sentences give five separators, one for each start and one for the close, which with
    // the two bands makes the seven children.
    EXPECT_EQ(q.BoxContainer->childAt(0)->name(), "BoxS");
    EXPECT_EQ(q.BoxContainer->childAt(1)->name(), "BoxJ");
}

TEST_F(ProgressBarOnPage, TheKnobFollowsTheTrackPosition) {
    testing::BookSpec book;
    book.question.labels = exampleLabels();
    book.question.frames = 200;
    book.rootMobile = "0";
    book.question.settings = {{"MobileV", "0"}, {"DirectViewV", "0"}, {"i_TotalFrames", "199"}};
    build(book);
    auto& q = question();
    start(q);
    run([&] {
        q.CreateQuestionAndAnswerAndSeperatorBoxes();
        q.gotoAndStop(100);
        q.UpdateSlider();
    });
    auto knob = q.placed("Mokolak");
    // Frame 100 opens row 3, "pasokh_1": 2 + 37 + 20 + 40 = 99, and the knob goes to 100 + 99 * 5
    // = 595.
    EXPECT_EQ(q.CurrentFrame, 99);
    EXPECT_EQ(q.CurrentLabelNumber, 3);
    EXPECT_EQ(knob->x(), 595);
    EXPECT_EQ(knob->y(), 510);
    // Under a label that opens no sentence, position and knob stay.
    run([&] {
        q.gotoAndStop(140);
        q.UpdateSlider();
    });
    // Frame 140 lies under "D3", which variant 0 skips. The label number shows this with -1, while
    // CurrentFrame keeps the last position found.
    EXPECT_EQ(q.CurrentLabelNumber, -1);
    EXPECT_EQ(q.CurrentFrame, 99);
    EXPECT_EQ(knob->x(), 595);
}

TEST_F(ProgressBarOnPage, ATypeThreePageKeepsNoTrackPosition) {
    testing::BookSpec book;
    book.question.labels = exampleLabels();
    book.question.frames = 200;
    book.question.settings = {{"m_Type", "B"}};
    build(book);
    auto& q = question();
    start(q);
    EXPECT_EQ(q.NumberOfLabels, 4u);
    // By the table frame 50 would be position 39 + 10 = 49, but with "B" in "m_Type" UpdateSlider
    // leaves CurrentFrame at -1.
    run([&] {
        q.gotoAndStop(50);
        q.UpdateSlider();
    });
    EXPECT_EQ(q.CurrentFrame, -1);
}

TEST_F(ProgressBarOnPage, WithoutATrackTheTableIsBuiltAndNothingDrawn) {
    testing::BookSpec book;
    book.question.labels = exampleLabels();
    book.question.frames = 200;
    book.rootMobile = "0";
    book.question.settings = {{"MobileV", "0"}, {"DirectViewV", "2"}};
    build(book);
    auto& q = question();
    start(q);
    run([&] {
        q.CreateQuestionAndAnswerAndSeperatorBoxes();
        q.gotoAndStop(60);
        q.UpdateSlider();
    });
    EXPECT_EQ(q.TotalFrames, 128);
    // The layer exists but stays empty. The position does not depend on a track being drawn: frame
    // 60 is still 2 + 37 + 20 = 59, and only the knob is left where it was.
    EXPECT_EQ(q.BoxContainer->numChildren(), 0);
    EXPECT_EQ(q.CurrentFrame, 59);
    EXPECT_EQ(q.placed("Mokolak")->x(), -300);
}

}  // namespace
}  // namespace zv::player
