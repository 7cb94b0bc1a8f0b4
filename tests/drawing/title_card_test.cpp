#include "drawing/title_card.hpp"

#include <gtest/gtest.h>

#include "drawing/vector_drawings.hpp"
#include "drawing_fixture.hpp"
#include "drawing_page_fixture.hpp"
#include "stage/art.hpp"

namespace zv::drawing {
namespace {

using player::testing::BookSpec;
using testing::DrawingQuestion;

// A desktop question of 30 frames whose track ends on frame 19; it may hold a
// preview picture (1000 by 500) and the chapter-title art (410 by 265), both placed
// off the content region at half size.
struct CardPage {
    bool picture = true;
    bool chapterArt = true;
    bool phone = false;
};

// Question 1's number and place, and question 10's, whose digits stand closer.
constexpr TitleNumber kFirstQuestion{1, 165, 320, 10};
constexpr TitleNumber kTenthQuestion{10, 210, 1040, -10};

class TitleCard : public testing::DrawingFixture {
protected:
    testing::FakeArt art;

    DrawingQuestion& make(CardPage page = {}) {
        BookSpec book;
        book.rootMobile = page.phone ? "1" : "0";
        book.question.frames = 30;
        book.question.labels = {{"a2", 3}, {"b2", 10}, {"z", 20}};
        book.question.settings = {{"i_TotalFrames", "24"}};
        book.question.monitor = {100, 1900, 50, 1250};
        auto picture = [](const char* name, double w, double h) {
            return player::testing::authored(name, 2, 30, [=] {
                auto a = std::make_shared<stage::Art>(name, "", stage::Rect::of(0, 0, w, h));
                a->setX(300);
                a->setY(40);
                a->setScaleX(0.5);
                a->setScaleY(0.5);
                return a;
            });
        };
        if (page.picture) book.question.content.push_back(picture(player::kPreviewPicture, 1000, 500));
        if (page.chapterArt) book.question.content.push_back(picture(kChapterTitleArt, 410, 265));
        build(book);
        auto& q = question();
        q.preView = [this](DrawingQuestion& p) { ShowTitleCard(p, art, kFirstQuestion); };
        start(q);
        return q;
    }
    // Each new start asks for its tab once on the desktop.
    static std::size_t starts(const DrawingQuestion& q) { return q.tabCalls.size(); }
    static stage::ObjectPtr number(DrawingQuestion& q) { return q.drawings.PersianNumberShape.live(q, kTitleNumberIndex); }
    // The preview picture, the chapter-title art and the number, topmost last.
    static bool cardOnTop(DrawingQuestion& q) {
        int n = q.numChildren();
        return n >= 3 && q.childAt(n - 3) == q.drawings.Clip1 && q.childAt(n - 2) == q.drawings.Clip2 && q.childAt(n - 1) == number(q);
    }
};

TEST_F(TitleCard, ItCountsDownOnceThroughOneStartWhileThePageIsHeldAtItsStart) {
    auto& q = make();
    // The start's own call: 60 to 59, the card built, the page sent to frame 2.
    EXPECT_EQ(q.BeInFirstFrame, 59);
    ASSERT_EQ(q.drawings.Clip1, q.placed(player::kPreviewPicture));
    ASSERT_EQ(q.drawings.Clip2, q.placed(kChapterTitleArt));
    for (const auto& clip : {q.drawings.Clip1, q.drawings.Clip2}) {
        SCOPED_TRACE(clip->name());
        EXPECT_EQ(clip->x(), 100);
        EXPECT_EQ(clip->y(), 50);
        // Over the region 1800 by 1200, whatever scale the content gave it.
        EXPECT_DOUBLE_EQ(clip->scaleX() * clip->localBounds().width, 1800);
        EXPECT_DOUBLE_EQ(clip->scaleY() * clip->localBounds().height, 1200);
    }
    auto box = std::dynamic_pointer_cast<stage::Container>(number(q));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->x(), 165);
    EXPECT_EQ(box->y(), 320);
    ASSERT_EQ(box->numChildren(), 1);
    auto digit = std::dynamic_pointer_cast<stage::Art>(box->childAt(0));
    EXPECT_EQ(digit->symbol(), "Digit1");
    EXPECT_DOUBLE_EQ(digit->scaleX(), 2.2);
    EXPECT_EQ(digit->colorTransform(), stage::ColorTransform::solid(0x00F0FF));
    EXPECT_TRUE(cardOnTop(q));
    EXPECT_EQ(q.currentFrame(), 2);
    EXPECT_TRUE(q.isPlaying());
    ASSERT_EQ(starts(q), 1u);

    // Per-frame calls 1 to 58: the script, which runs after the hook, finds the card
    // on top each time though it drew over it the tick before.
    std::vector<bool> onTopForScript;
    q.script = [&](DrawingQuestion& p) {
        onTopForScript.push_back(cardOnTop(p));
        DrawCircle(p, p.drawings, 7, 500, 500, 20, 0xFF0000, 1);  // on top
    };
    for (int call = 1; call <= 58; ++call) {
        SCOPED_TRACE(call);
        step();
        EXPECT_EQ(q.BeInFirstFrame, 59 - call);
        EXPECT_EQ(q.currentFrame(), 2);
        EXPECT_TRUE(q.isPlaying());
        EXPECT_EQ(starts(q), 1u);
        EXPECT_EQ(number(q), box);  // the start's tables, not new empty ones
    }
    EXPECT_EQ(onTopForScript, std::vector<bool>(58, true));

    // Call 59 takes the card away and lets the page play on.
    auto picture = q.drawings.Clip1, chapterArt = q.drawings.Clip2;
    step();
    EXPECT_EQ(q.BeInFirstFrame, 0);
    EXPECT_FALSE(q.hasChild(*picture));
    EXPECT_FALSE(q.hasChild(*chapterArt));
    EXPECT_FALSE(q.hasChild(*box));
    EXPECT_FALSE(q.drawings.Clip1);
    EXPECT_FALSE(q.drawings.Clip2);
    EXPECT_EQ(q.drawings.PersianNumberShape.state(q, kTitleNumberIndex), drawing::EntryState::Absent);
    EXPECT_EQ(q.currentFrame(), 3);
    step(5);
    EXPECT_EQ(q.BeInFirstFrame, 0);
    EXPECT_EQ(q.currentFrame(), 8);
    EXPECT_EQ(starts(q), 1u);
}

TEST_F(TitleCard, AResetWhileItCountsEndsTheCountAndTheNextStartBuildsItAnew) {
    auto& q = make();
    step(10);
    run([&] { root->StopAll(); });
    step(3);
    EXPECT_EQ(q.BeInFirstFrame, 0);
    EXPECT_EQ(q.currentFrame(), 1);
    EXPECT_FALSE(q.isPlaying());
    EXPECT_EQ(q.numChildren(), 0);
    EXPECT_EQ(starts(q), 1u);

    start(q);
    EXPECT_EQ(starts(q), 2u);
    EXPECT_EQ(q.BeInFirstFrame, 59);
    EXPECT_EQ(q.drawings.Clip1, q.placed(player::kPreviewPicture));
    EXPECT_TRUE(cardOnTop(q));
}

TEST_F(TitleCard, APhoneOrAPageWithoutAPreviewPictureIsLeftAlone) {
    const std::pair<const char*, CardPage> cases[] = {
        {"desktop, chapter-title art only", {false, true, false}},
        {"phone, both pictures", {true, true, true}},
    };
    for (const auto& [what, page] : cases) {
        SCOPED_TRACE(what);
        auto& q = make(page);
        step(5);
        EXPECT_EQ(q.BeInFirstFrame, 60);
        EXPECT_FALSE(q.drawings.Clip1);
        EXPECT_FALSE(q.drawings.Clip2);
        EXPECT_EQ(q.drawings.PersianNumberShape.size(), 0u);
        auto chapterArt = q.placed(kChapterTitleArt);
        EXPECT_EQ(chapterArt->x(), 300);
        EXPECT_EQ(chapterArt->scaleX(), 0.5);
        EXPECT_EQ(q.currentFrame(), 7);
    }
}

TEST_F(TitleCard, WithoutChapterTitleArtAnEmptyPictureStandsInUnstretched) {
    auto& q = make({true, false, false});
    ASSERT_TRUE(q.drawings.Clip2);
    EXPECT_TRUE(q.hasChild(*q.drawings.Clip2));
    EXPECT_EQ(q.drawings.Clip2->scaleX(), 1);
    EXPECT_EQ(q.drawings.Clip2->scaleY(), 1);
    EXPECT_TRUE(cardOnTop(q));
}

TEST_F(TitleCard, TheTenthQuestionDrawsItsTwoDigitsCloser) {
    auto& q = make();
    run([&] {
        q.BeInFirstFrame = 60;  // as a start leaves it
        ShowTitleCard(q, art, kTenthQuestion);
    });
    auto box = std::dynamic_pointer_cast<stage::Container>(number(q));
    ASSERT_EQ(box->numChildren(), 2);
    EXPECT_EQ(box->x(), 210);
    EXPECT_DOUBLE_EQ(box->childAt(1)->x(), 21 * 2.2 * 2.2 - 10);  // Digit1 is 21 wide
}

// The desktop loop stops a page at the end of its track, unless it holds a
// preview picture: that page plays on through its closing frames to its last.
TEST_F(TitleCard, TheDesktopLoopPlaysAPageWithACardIntoItsClosingFrames) {
    const std::pair<bool, int> cases[] = {{true, 30}, {false, 19}};
    for (auto [picture, stopsOn] : cases) {
        SCOPED_TRACE(picture ? "with a preview picture" : "without");
        auto& q = make({picture, true, false});
        q.TextLoaded = 1;  // as a completed read of the command file leaves it
        step(59 + 40);
        EXPECT_EQ(q.currentFrame(), stopsOn);
        EXPECT_FALSE(q.isPlaying());
        EXPECT_EQ(starts(q), 1u);
        if (picture) {
            EXPECT_FALSE(q.BoxContainer);  // the closing frames took the bar's layer away
            EXPECT_EQ(q.scaleX(), 1);
            EXPECT_EQ(q.x(), 0);
        } else {
            EXPECT_TRUE(q.BoxContainer);
        }
    }
}

}  // namespace
}  // namespace zv::drawing
