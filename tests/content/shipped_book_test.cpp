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
#include "stage/numbers.hpp"
#include "stage/button.hpp"
#include "stage/text_field.hpp"

namespace zv::content {
namespace {

using testing::shippedAssets;

const book::Book& book() {
    static const book::Book b = loadCheckedBook(shippedAssets(), "phone");
    return b;
}

int lastQuestionFrame(const book::TimelineDescription& desc) {
    return stage::readInt(desc.object("i_TotalFrames")->object->text);
}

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

std::vector<Sentence> sentencesOf(const book::TimelineDescription& desc, int variant) {
    std::vector<Sentence> out;
    for (std::size_t i = 0; i + 1 < desc.labels.size(); ++i)
        if (isSentenceLabel(desc.labels[i].label.name, variant))
            out.push_back({desc.labels[i].label.name, desc.labels[i].label.frame,
                           desc.labels[i + 1].label.frame});
    return out;
}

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
            std::vector<int> cover(last + 2, 0);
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
            for (auto it = labels.begin(); it != answer; ++it) {
                EXPECT_TRUE(isSentenceLabel(it->label.name, v)) << it->label.name;
                questionPart += (it + 1)->label.frame - it->label.frame;
            }
            EXPECT_GT(questionPart, 0);
            EXPECT_LT(questionPart, trackEnd - 1);
        }
    }
}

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
        EXPECT_FALSE(movedFrames(m).empty())
            << m.page << " " << m.object << ": no frames named '" << m.element << "'";
    const auto* card = book().desc("page2_3_4_M").object("S2_3_4");
    EXPECT_EQ(card->firstFrame, 949);
    EXPECT_EQ(card->lastFrame, 1040);
}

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
    EXPECT_EQ(buttons, 3 + 12 * 5 + 23);
}

}  // namespace
}  // namespace zv::content
