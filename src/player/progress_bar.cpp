/*
 * Draws the progress bar and keeps its knob in step with the playhead. The layout functions turn a
 * sentence table and a track rectangle into plain rectangles and points; the QuestionPlayer
 * methods pick the track, build shapes from those rectangles and move the knob.
 * CreateQuestionAndAnswerAndSeperatorBoxes has to run before UpdateSlider can find a sentence,
 * because it fills the table that UpdateSlider reads.
 */
#include "player/progress_bar.hpp"

#include "player/question_player.hpp"
#include "player/sentence_table.hpp"
#include "stage/numbers.hpp"

namespace zv::player {

BandColors bandColors(std::string_view soalJavab, const PageState& c) {
    if (soalJavab.empty()) return {};
    switch (soalJavab.front()) {
    case 'S': return {c.Blue, c.Blue};
    case 'J': return {c.Brown, c.Brown};
    case 'B': return {c.Blue, c.Brown};
    case 'T': return {c.Orange, c.Orange};
    default: return {};
    }
}

bool isVertical(const stage::Rect& track) { return !(track.width > track.height); }

BarLayout layoutBar(const SentenceTable& table, std::size_t answerLabel, double split, const stage::Rect& track,
                    BandColors colors) {
    BarLayout bar;
    const double x = track.x, y = track.y, w = track.width, h = track.height, t = table.TotalFrames;
    const bool vertical = isVertical(track);
    // The bands share the track in proportion to frames: sentences of 30 and 70 frames with a
    // split of 30, on a track 200 wide, give a question band of 60 and an answer band of 140.
    if (answerLabel > 0) {
        if (vertical) {
            bar.bands.push_back({stage::Rect::of(x, y, w, split * h / t), colors.question});
            bar.bands.push_back({stage::Rect::of(x, y + split * h / t, w, (t - split) * h / t), colors.answer});
        } else {
            bar.bands.push_back({stage::Rect::of(x, y, split * w / t, h), colors.question});
            bar.bands.push_back({stage::Rect::of(x + split * w / t, y, (t - split) * w / t, h), colors.answer});
        }
    }
    // The same start that trackPlace gives the first frame of the first sentence, so the
    // separators agree with the knob. Each is 5 units thick and ends at its position: sentences of
    // 30 and 70 frames on a horizontal track 200 wide put the far edges at x + 4, x + 64 and x +
    // 204.
    double f = 2;
    for (std::size_t k = 0; k <= table.NumberOfLabels; ++k) {
        stage::Rect r = vertical ? stage::Rect::of(x, y - 5 + f * h / t, w, 5) : stage::Rect::of(x - 5 + f * w / t, y, 5, h);
        bar.separators.push_back({r, kSeparatorColor});
        // The last pass only draws the closing separator; there is no sentence at that index to
        // read.
        if (k < table.NumberOfLabels) f += table.EndFrame[k] - table.BeginFrame[k];
    }
    return bar;
}

// Position 50 of 100 on a horizontal track at x = 10, 200 wide, gives x = 110 on the track's lower
// edge. On a vertical track the knob keeps to the left edge and moves in y.
stage::Point knobPlace(const stage::Rect& track, double position, double totalFrames) {
    if (isVertical(track)) return {track.x, track.y + position * track.height / totalFrames};
    return {track.x + position * track.width / totalFrames, track.y + track.height};
}

// ---- on the page ----

namespace {

// Drawn 50 by 50 with small rounded corners, then stretched, so the corners stretch too.
stage::ObjectPtr barShape(const BarPiece& piece, const char* name) {
    auto s = std::make_shared<stage::Shape>();
    s->setName(name);
    s->graphics().noLine();
    s->graphics().beginFill(piece.color);
    s->graphics().drawRoundRect(0, 0, 50, 50, 2, 2);
    s->graphics().endFill();
    s->setX(piece.rect.x);
    s->setY(piece.rect.y);
    s->setWidth(piece.rect.width);
    s->setHeight(piece.rect.height);
    return s;
}

stage::Rect trackRect(const stage::DisplayObject& track) {
    return stage::Rect::of(track.x(), track.y(), track.width(), track.height());
}

}  // namespace

// Both the bar and the knob ask here, so they agree on the track. Any other value of MobileV or
// DirectViewV gives null, and then no bar is drawn and the knob stays put.
stage::ObjectPtr QuestionPlayer::chooseTrack() const {
    std::int32_t mobile = fieldInt("MobileV");
    if (mobile == 1) return placed("SliderMobile");
    if (mobile != 0) return nullptr;
    std::int32_t view = fieldInt("DirectViewV");
    if (view == 0) return placed("SliderDevice");
    if (view == 1) return placed("SliderMonitor");
    return nullptr;
}

void QuestionPlayer::CreateQuestionAndAnswerAndSeperatorBoxes() {
    stage::ObjectPtr track = chooseTrack();
    // The set-up comes through here several times in one start; without the removal the old bars
    // would pile up under the new one.
    if (BoxContainer && hasChild(*BoxContainer)) removeChild(*BoxContainer);
    BoxContainer = std::make_shared<stage::Container>();
    addChild(BoxContainer);

    // Filled before the track is tested, because NextSentence and PreviousSentence step by this
    // table even where no bar is drawn.
    static_cast<SentenceTable&>(*this) = buildSentenceTable(labels(), ExplainType, totalFrames());
    if (!track) return;
    std::size_t answer = firstAnswerLabel(labels());
    stage::Rect rect = trackRect(*track);
    BarLayout bar = layoutBar(*this, answer, answerSplit(*this, answer), rect, bandColors(fieldText("SoalJavab"), *this));
    const char* bandNames[] = {"BoxS", "BoxJ"};
    for (std::size_t i = 0; i < bar.bands.size(); ++i) BoxContainer->addChild(barShape(bar.bands[i], bandNames[i]));
    for (const BarPiece& s : bar.separators) BoxContainer->addChild(barShape(s, "separator"));
    if (rect.width < rect.height) placed("Mokolak")->setRotation(90);
}

void QuestionPlayer::UpdateSlider() {
    try {
        if (Type == 3) return;
        // Stays at -1 while the playhead is in no sentence; CurrentFrame then keeps its last
        // position.
        CurrentLabelNumber = -1;
        std::optional<TrackPlace> place = trackPlace(*this, currentLabel(), currentFrame());
        if (!place) return;
        CurrentLabelNumber = static_cast<double>(place->sentence);
        // A track position, not a timeline frame: sentenceAt compares it with summed sentence
        // lengths. It is set before the track test so that stepping works without a track.
        CurrentFrame = place->position;
        stage::ObjectPtr track = chooseTrack();
        if (!track) return;
        stage::Point at = knobPlace(trackRect(*track), CurrentFrame, TotalFrames);
        stage::ObjectPtr knob = placed("Mokolak");
        knob->setX(at.x);
        knob->setY(at.y);
    } catch (const std::exception&) {
        // The knob update never ends the loop.
    }
}

}  // namespace zv::player
