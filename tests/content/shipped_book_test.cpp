/*
 * Holds the shipped book to the numbers its rule tables state: page flags, template objects, skip
 * ranges, sentence labels, figure windows, overlay places and button faces. Some tests read the
 * authored descriptions directly; others build a clip from them and move it to a frame before
 * measuring. They share one phone edition, except the first test, which loads both editions
 * itself. Tables such as allQuestionFrames() give the expected side in many tests, so a page and
 * its table have to be changed together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/book_rules.hpp"
#include "content/question_frames.hpp"
#include "content/tab_tables.hpp"
#include "content/template_objects.hpp"
#include "content_test_support.hpp"
#include "drawing/text_drawings.hpp"
#include "drawing/drawing_tables.hpp"
#include "stage/numbers.hpp"
#include "stage/button.hpp"
#include "stage/text_field.hpp"

namespace zv::content {
namespace {

using testing::shippedAssets;

// Loaded on the first call and kept for the rest of the run, so references into it stay good. It
// is const because the tests share it; a test that moves a page makes its own clip.
const book::Book& book() {
    static const book::Book b = loadCheckedBook(shippedAssets(), "phone");
    return b;
}

// The question's end is authored as the text of i_TotalFrames; desc.frames also counts the closing
// frames. The pointer is used untested, so the page must carry this field.
int lastQuestionFrame(const book::TimelineDescription& desc) {
    return stage::readInt(desc.object("i_TotalFrames")->object->text);
}

// The two flags are opposites: phone has mobile 1 and direct view 0, desktop the reverse. The
// root's copies are read from live text fields once its first frame is entered, the pages' from
// their descriptions without building a clip.
TEST(ShippedBook, LoadsAndPassesItsRulesInBothEditions) {
    struct Edition {
        const char* name;
        const char* mobile;      // the root's m_Mobile and the pages' MobileV
        const char* directView;  // the root's and the pages' DirectViewV
    };
    for (const Edition& e : {Edition{"phone", "1", "0"}, Edition{"desktop", "0", "1"}}) {
        SCOPED_TRACE(e.name);
        book::Book b = loadCheckedBook(shippedAssets(), e.name);
        EXPECT_EQ(b.frameRate(), 30);
        stage::ClipPtr root = b.makeRoot();
        root->enterFirstFrame();
        EXPECT_EQ(root->placedAs<stage::TextField>("m_Mobile")->text(), e.mobile);
        EXPECT_EQ(root->placedAs<stage::TextField>("DirectViewV")->text(), e.directView);
        for (auto page : templatePages()) {
            EXPECT_EQ(b.desc(page).object("MobileV")->object->text, e.mobile);
            EXPECT_EQ(b.desc(page).object("DirectViewV")->object->text, e.directView);
        }
        auto bar = root->placedAs<stage::Clip>("NavigationBar");
        EXPECT_EQ(bar->width(), 4500);
        EXPECT_TRUE(bar->wasPlaced("b_NextPage"));
    }
}

TEST(ShippedBook, EveryTemplatePageCarriesEveryCommonObjectFromItsSecondFrameToItsLast) {
    for (auto page : templatePages()) {
        SCOPED_TRACE(std::string(page));
        stage::ClipPtr clip = book().makeClip(std::string(page), std::string(page));
        clip->enterFirstFrame();
        EXPECT_EQ(clip->numChildren(), 0) << "the first frame is blank";
        for (int frame : {2, clip->totalFrames()}) {
            clip->gotoAndStop(frame);
            for (const auto& t : templateObjects())
                EXPECT_NE(clip->childByName(t.name), nullptr) << t.name << " on frame " << frame;
        }
    }
}

TEST(ShippedBook, SkipTargetsAndWindowsLieInsideEachQuestionsFrames) {
    // The largest skip target of each question that skips.
    const std::map<int, int> largest = {{3, 1166}, {4, 603},  {5, 1303}, {6, 2469},
                                        {7, 1422}, {8, 2523}, {9, 2378}, {10, 2837}};
    for (const auto* q : allQuestionFrames()) {
        SCOPED_TRACE(std::string(q->page));
        const auto& desc = book().desc(q->page);
        int last = lastQuestionFrame(desc);
        EXPECT_LT(last, desc.frames) << "closing frames follow the question";
        int most = 0;
        for (const auto& s : q->skips) {
            most = std::max(most, s.target);
            EXPECT_LE(s.target, last);
            // A skip has to go strictly forward: the walk in the variant test below sets its frame
            // to the target and would never end on a target equal to first.
            EXPECT_LT(s.first, s.target);
        }
        if (largest.count(q->question)) {
            EXPECT_EQ(most, largest.at(q->question));
        }
        for (const auto& w : q->windows)
            for (const auto& r : w.frames) {
                EXPECT_GE(r.first, 3) << w.element;
                EXPECT_LE(r.last, last) << w.element;
            }
    }
}

// The sentence table as the progress bar builds it: each sentence label of the
// variant runs to the next label of any kind.
struct Sentence {
    std::string name;
    int begin, end;  // end: the next label's frame
};

// A label is taken when another follows it, because the next one supplies the end; the final label
// is therefore never a sentence, and an empty list yields none. With labels at 10 (this variant),
// 40 (another's) and 70 (closing), the one sentence runs from 10 up to 40, which is 30 frames.
std::vector<Sentence> sentencesOf(const book::TimelineDescription& desc, int variant) {
    std::vector<Sentence> out;
    for (std::size_t i = 0; i + 1 < desc.labels.size(); ++i)
        if (isSentenceLabel(desc.labels[i].label.name, variant))
            out.push_back({desc.labels[i].label.name, desc.labels[i].label.frame,
                           desc.labels[i + 1].label.frame});
    return out;
}

// Two separate views of a variant must agree: the frames left after its skips are jumped, and the
// frames its sentence labels cover. If they differed, a track built from the sentences would count
// frames that are not shown, or miss some that are.
TEST(ShippedBook, EachVariantATabPlaysHasSentencesExactlyWhereItPlays) {
    for (const auto* q : allQuestionFrames()) {
        const auto& desc = book().desc(q->page);
        int last = lastQuestionFrame(desc);
        const auto& labels = desc.labels;
        EXPECT_EQ(labels.back().label.frame, last + 1);
        for (int v : variantsPlayed(q->page)) {
            SCOPED_TRACE(std::string(q->page) + " variant " + std::to_string(v));
            EXPECT_FALSE(isSentenceLabel(labels.back().label.name, v));
            auto sentences = sentencesOf(desc, v);
            ASSERT_FALSE(sentences.empty());
            EXPECT_GT(sentences.front().end - sentences.front().begin, 5);

            // Play the question through, jumping over the variant's skips.
            std::vector<bool> played(last + 2, false);
            // The body alone moves f: to a skip's target, or on by one after marking a frame. A
            // target is tested again before it counts as played. With first 952 and target 1554,
            // frames 952 to 1553 stay false and 1554 becomes true.
            for (int f = labels.front().label.frame; f <= last;) {
                auto skip = std::find_if(q->skips.begin(), q->skips.end(), [&](const SkipRange& s) {
                    return s.variant == v && f >= s.first && f < s.target;
                });
                if (skip != q->skips.end()) {
                    f = skip->target;
                    continue;
                }
                played[f++] = true;
            }
            // Counted instead of flagged, so that two sentences over the same frame give 2 and
            // fail the comparison with 1.
            std::vector<int> cover(last + 2, 0);
            // The end is counted from 1, hence the trackEnd - 1 below: sentences of 30 and 40
            // frames give 71, and 70 frames must have been played.
            int trackEnd = 1;
            for (const auto& s : sentences) {
                trackEnd += s.end - s.begin;
                for (int f = s.begin; f < s.end; ++f) ++cover[f];
            }
            for (int f = labels.front().label.frame; f <= last; ++f)
                ASSERT_EQ(cover[f], played[f] ? 1 : 0) << "frame " << f;
            EXPECT_EQ(trackEnd - 1, std::count(played.begin(), played.end(), true));

            // The bands: an answer label after the first label, its question part all sentences.
            auto answer = std::find_if(labels.begin(), labels.end(), [](const auto& l) {
                return l.label.name.rfind("pasokh_", 0) == 0;
            });
            ASSERT_NE(answer, labels.end());
            EXPECT_NE(answer, labels.begin());
            int questionPart = 0;
            // Labels ahead of the answer must be sentences for whichever played variant v is, so
            // the variants share one question part. Its length is the sum of the gaps between
            // labels.
            for (auto it = labels.begin(); it != answer; ++it) {
                EXPECT_TRUE(isSentenceLabel(it->label.name, v)) << it->label.name;
                questionPart += (it + 1)->label.frame - it->label.frame;
            }
            EXPECT_GT(questionPart, 0);
            EXPECT_LT(questionPart, trackEnd - 1);
        }
    }
}

// Goes through all labels but the closing one, whatever their variant. A visible text of size
// above 20 must first appear on exactly the label's frame; one that comes a frame later does not
// count.
TEST(ShippedBook, EverySentenceLabelBringsALineOfText) {
    for (const auto* q : allQuestionFrames()) {
        const auto& desc = book().desc(q->page);
        for (std::size_t i = 0; i + 1 < desc.labels.size(); ++i) {
            const auto& l = desc.labels[i].label;
            bool line = std::any_of(
                desc.objects.begin(), desc.objects.end(), [&](const book::PlacedDescription& p) {
                    return p.object->kind == book::AuthoredKind::Text && p.object->visible &&
                           p.firstFrame == l.frame && p.object->text.size() > 20;
                });
            EXPECT_TRUE(line) << q->page << " " << l.name;
        }
    }
}

TEST(ShippedBook, GraphReaderMarkersStartParkedAndTheCardStandsOnItsFrames) {
    struct Parked {
        std::string_view page, marker;
        double x, y;
    };
    const std::vector<Parked> parked = {
        {"page2_3_2_M", "Neshangar", -100, -100},    {"page2_3_2_M", "CurveCircle", -100, -100},
        {"page2_3_2_M", "NeshangarD", -200, -100},   {"page2_3_2_M", "CurveCircleE", -100, -100},
        {"page2_3_2_M", "CurveCircleD", -100, -100}, {"page2_3_3_M", "Neshangar", -100, -100},
        {"page2_3_3_M", "CurveCircle", -100, -100},  {"page2_3_4_M", "Neshangar", -100, -100},
        {"page2_3_4_M", "CurveCircle", -100, -100},  {"page2_3_5_M", "Neshangar", -100, -100},
        {"page2_3_5_M", "CurveCircle", -100, -100},  {"page2_3_5_M", "CurveCircle1", -100, -100},
    };
    for (const auto& p : parked) {
        const auto* placed = book().desc(p.page).object(p.marker);
        ASSERT_NE(placed, nullptr) << p.page << " " << p.marker;
        EXPECT_EQ(placed->object->x, p.x) << p.page << " " << p.marker;
        EXPECT_EQ(placed->object->y, p.y) << p.page << " " << p.marker;
    }
    for (const auto& m : movedObjects())
        EXPECT_FALSE(m.frames.empty()) << m.page << " " << m.object << ": no frames of its " << m.mover;
    const auto* card = book().desc("page2_3_4_M").object("S2_3_4");
    EXPECT_EQ(card->firstFrame, 949);
    EXPECT_EQ(card->lastFrame, 1040);
}

// The frames from the first to the last on which any of these elements is drawn.
FrameRange hullOf(const QuestionFrames& q, const std::vector<std::string_view>& elements) {
    // An empty range to grow from: the first match replaces both ends. Windows 100 to 150 and 200
    // to 260 give 100 to 260, with the gap counted in. If no element name matches, first stays
    // above last, and the comparison with a placed object's frames fails.
    FrameRange hull{1 << 30, 0};
    for (const auto& w : q.windows)
        if (std::find(elements.begin(), elements.end(), w.element) != elements.end())
            for (const auto& r : w.frames) {
                hull.first = std::min(hull.first, r.first);
                hull.last = std::max(hull.last, r.last);
            }
    return hull;
}

TEST(ShippedBook, FigureArtAndLabelsStandWhileTheirFigureIsDrawn) {
    struct Art {
        std::string_view page, object;
        std::vector<std::string_view> figure;  // elements of the question's frames
    };
    const std::vector<Art> arts = {
        {"page0_1_3_M", "label_path2", {"curve 2", "circle 2", "curve 3", "circle 3"}},
        {"page0_1_3_M", "label_loop", {"curve 4", "circle 4"}},
        {"page0_1_3_M", "label_A", {"curve 5", "circle 5", "circle 6"}},
        {"page0_1_3_M", "label_B", {"curve 5", "circle 5", "circle 6"}},
        {"page0_1_4_M", "label_A", {"curve 1", "circle 1"}},
        {"page0_1_4_M", "label_B", {"curve 1", "circle 1"}},
        {"page0_1_4_M", "label_length", {"curve 1", "circle 1"}},
        {"page0_1_5_M", "path", {"vector 1"}},  // the vector's head runs along it
    };
    for (const auto& a : arts) {
        FrameRange figure = hullOf(*questionFramesOf(a.page), a.figure);
        const auto* placed = book().desc(a.page).object(a.object);
        ASSERT_NE(placed, nullptr) << a.page << " " << a.object;
        EXPECT_EQ(placed->firstFrame, figure.first) << a.page << " " << a.object;
        EXPECT_EQ(placed->lastFrame, figure.last) << a.page << " " << a.object;
    }
}

// A dot of question 10's points stands on its graph, the straight line the graph
// reader reads.
TEST(ShippedBook, TheDotsOfEachGraphOfQuestion10LieOnIt) {
    struct Line {
        std::string_view points;
        stage::Point from, to;
    } lines[] = {{"pointsA", {41, 1019.4}, {231.7, 812.55}},
                 {"pointsB", {41.15, 695.4}, {221.55, 993.45}}};
    for (const auto& l : lines) {
        const auto* placed = book().desc("page2_3_5_M").object(l.points);
        ASSERT_NE(placed, nullptr) << l.points;
        int dots = 0;
        for (const auto& c : placed->object->drawing)
            if (auto* dot = std::get_if<stage::cmd::Circle>(&c)) {
                ++dots;
                // The line's y at the dot's x, by linear interpolation; from and to must differ in
                // x. On pointsA a dot at x 136.35, halfway along, belongs at y 1019.4 - 103.425 =
                // 915.975.
                double y =
                    l.from.y + (dot->x - l.from.x) * (l.to.y - l.from.y) / (l.to.x - l.from.x);
                EXPECT_NEAR(dot->y, y, 0.05) << l.points << " dot at x " << dot->x;
            }
        // Without this a drawing that holds no circles would pass, as the loop would have compared
        // nothing.
        EXPECT_GE(dots, 2) << l.points;
    }
}

// Strict comparisons let rectangles share an edge: x spans 0 to 10 and 10 to 20 do not overlap,
// since 10 < 10 is false.
bool overlaps(const stage::Rect& a, const stage::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// The place gives just the corner; the size is the animation's own w and h times the scale, so one
// 500 wide at scale 0.8 covers 400 units. A file lacking w or h makes the read as a double throw,
// which fails the test.
stage::Rect overlayAt(const stage::DisplayObject& place, const char* file, double scale) {
    auto lottie = nlohmann::json::parse(testing::readText(shippedAssets() / "overlays" / file));
    return stage::Rect::of(place.x(), place.y(), lottie["w"].get<double>() * scale,
                           lottie["h"].get<double>() * scale);
}

// The opaque overlays and the phone's site-address art cover neither the language
// layers nor question 5's figure at the foot of its page (its path and its number).
TEST(ShippedBook, OverlayPlacesCoverNeitherTheLanguageLayersNorQuestion5sFigure) {
    for (auto page : templatePages()) {
        SCOPED_TRACE(std::string(page));
        stage::ClipPtr clip = book().makeClip(std::string(page), std::string(page));
        // Frame 1 is blank, so a page whose question end reads below 2 is examined on frame 2,
        // where its places already stand.
        const int lastQuestion = std::max(2, lastQuestionFrame(book().desc(page)));
        int frame =
            page == "page0_1_5_M" ? 1074 : lastQuestion;  // question 5: its number at its widest
        clip->gotoAndStop(frame);
        auto real = [&](const char* name) {
            return stage::readReal(clip->placedAs<stage::TextField>(name)->text());
        };
        std::vector<std::pair<std::string, stage::Rect>> covers = {
            {"site address, monitor",
             overlayAt(*clip->placed("WebSitePlaceMonitor"), "siteadress.json", 0.8)},
            {"site address, device",
             overlayAt(*clip->placed("WebSitePlaceDevice"), "siteadress.json", 1)},
            {"site address, phone", clip->placed("WebsitePlaceMobile")->boundsInParent()},
            {"logo, monitor", overlayAt(*clip->placed("LogoPlaceMonitor"), "logo-persian.json",
                                        real("m_ScaleLogoMonitor"))},
            {"logo, device", overlayAt(*clip->placed("LogoPlaceDevice"), "logo-persian.json",
                                       real("m_ScaleLogoDevice"))},
        };
        std::vector<std::pair<std::string, stage::Rect>> shown;
        for (const char* layer : {"EnglishText", "PersianText", "ArabicText"})
            shown.emplace_back(layer, clip->placed(layer)->boundsInParent());
        if (page == "page0_1_5_M") {
            shown.emplace_back("path", clip->placed("path")->boundsInParent());
            // The number's shape comes from a drawing call and not from a placed object, so it has
            // to be drawn before it can be measured; it is then found in the tables under 2.
            drawing::DrawingTables tables;
            drawing::DrawPersianNumber(*clip, tables, book().art(), 2, 1.66, 165, 1214, 8, 1, -1,
                                       "DigitSlash", true, 0x00F0FF);
            shown.emplace_back("number", tables.PersianNumberShape.stored(2)->boundsInParent());
        }
        for (const auto& [what, cover] : covers)
            for (const auto& [name, rect] : shown)
                EXPECT_FALSE(overlaps(cover, rect)) << what << " covers " << name;

        // The closing frames: the page at the origin, the logo at (970, 30).
        clip->gotoAndStop(clip->totalFrames());
        for (const char* scale : {"m_ScaleLogoMonitor", "m_ScaleLogoDevice"}) {
            auto logo = std::make_shared<stage::Shape>();
            logo->setX(970);
            logo->setY(30);
            stage::Rect closing = overlayAt(*logo, "logo-persian.json", real(scale));
            for (const char* layer : {"EnglishText", "PersianText", "ArabicText"})
                EXPECT_FALSE(overlaps(closing, clip->placed(layer)->boundsInParent()))
                    << "closing logo covers " << layer;
        }
    }
}

// When the caption's unscaled size already equals the button's size times the unselected factors,
// bringing it to that size leaves both scales at 1. For a button 200 wide and a factor of 0.9,
// that means art 180 wide.
TEST(ShippedBook, TabCaptionsShowUndistortedWhenNotSelected) {
    for (const auto* menu : spreadMenus()) {
        stage::ClipPtr clip = book().makeClip(std::string(menu->page), std::string(menu->page));
        clip->gotoAndStop(2);
        for (const auto& t : menu->tabs) {
            auto button = clip->placed(t.button);
            stage::Rect caption = clip->placed(t.caption)->localBounds();
            EXPECT_NEAR(caption.width, button->width() * t.unselectedX, 0.01) << t.caption;
            EXPECT_NEAR(caption.height, button->height() * t.unselectedY, 0.01) << t.caption;
        }
    }
}

// Tabs, transport buttons and the bar's buttons alike.
TEST(ShippedBook, EveryButtonHasAnOverAndADownFaceThatChangeNothingOfItsSize) {
    int buttons = 0;
    for (const std::string& symbol : book().symbols()) {
        stage::ClipPtr clip = book().makeClip(symbol, symbol);
        clip->gotoAndStop(std::min(2, clip->totalFrames()));
        for (const auto& child : clip->children()) {
            auto button = std::dynamic_pointer_cast<stage::Button>(child);
            if (!button) continue;
            SCOPED_TRACE(symbol + ": " + button->name());
            ++buttons;
            // The button's size without its state faces, as the union of its other children.
            // Captions are sized from the button's width and height, so a face that enlarged it
            // would stretch them too.
            stage::Rect up;
            for (const auto& c : button->children())
                if (c->name() != "over" && c->name() != "down") up = up.united(c->boundsInParent());
            for (const char* state : {"over", "down"}) {
                auto face = button->childByName(state);
                ASSERT_TRUE(face) << "no " << state << " face";
                EXPECT_FALSE(face->visible()) << state;
            }
            EXPECT_EQ(button->localBounds().width, up.width);
            EXPECT_EQ(button->localBounds().height, up.height);
        }
    }
    // 86 in all. The total catches a button that has been lost or is no longer a direct child of
    // its symbol, which the loop would pass over in silence.
    EXPECT_EQ(buttons, 3 + 12 * 5 + 23);
}

}  // namespace
}  // namespace zv::content
