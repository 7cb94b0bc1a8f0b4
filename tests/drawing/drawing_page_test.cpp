// The drawing state of a page through its starts, and the logos that a phone start shows.

#include <gtest/gtest.h>

#include "drawing_page_fixture.hpp"
#include "stage/graphics.hpp"

namespace zv::drawing {
namespace {

using player::testing::BookSpec;

class DrawingPageStart : public testing::DrawingFixture {
protected:
    // Only the labels are set; the test that is not about a phone sets rootMobile to "0" itself.
    BookSpec phone() {
        BookSpec book;
        book.question.labels = player::testing::stepLabels();
        return book;
    }
    int logos(const DrawingPage& page) { return countNamed(page, "Logo_Persian"); }
};

TEST_F(DrawingPageStart, EveryStartGivesFreshDrawingsButKeepsTheCardsPictures) {
    BookSpec book;
    book.rootMobile = "0";
    build(book);
    auto& q = question();
    start(q);
    // A copy, since the second start puts another loader in the member.
    auto oldSite = q.drawings.SiteLoader;
    q.drawings.Clip1 = std::make_shared<stage::Shape>();
    // Set to something other than the fresh value of 1, so that a start which kept the old state
    // would show.
    q.drawings.Thickness = 3;
    q.drawings.VectorShape.store(1, std::make_shared<stage::Shape>());
    run([&] { q.gotoAndStop(1); });
    start(q);
    EXPECT_EQ(q.drawings.Thickness, 1);
    EXPECT_TRUE(q.drawings.VectorShape.size() == 0u);
    EXPECT_NE(q.drawings.SiteLoader, oldSite);
    EXPECT_TRUE(q.drawings.Clip1);
}

TEST_F(DrawingPageStart, AJumpOntoFrameTwoLeavesTheOldDrawingsUnreachable) {
    build(phone());
    auto& q = question();
    start(q);
    auto drawing = std::make_shared<stage::Shape>();
    drawing->setName("dynamic");
    q.addChild(drawing);
    q.drawings.VectorShape.store(1, drawing);
    run([&] { q.gotoAndPlay(5); });
    // The jump to frame 5 comes first, so that this one enters frame 2 anew.
    run([&] { q.gotoAndPlay(2); });
    EXPECT_TRUE(q.drawings.VectorShape.size() == 0u);
    // The page still holds the drawing, but the emptied table no longer leads to it.
    EXPECT_TRUE(q.hasChild(*drawing));
    // Two logos from the start and two more from the second arrival; the old pair is not taken
    // off.
    EXPECT_EQ(logos(q), 4);
}

TEST_F(DrawingPageStart, APhoneStartShowsTwoLogosUnderTheBar) {
    build(phone());
    auto& q = question();
    start(q);
    ASSERT_EQ(logos(q), 2);
    int first = -1;
    for (int i = 0; i < q.numChildren(); ++i) {
        auto& c = q.childAt(i);
        if (c->name() != "Logo_Persian") continue;
        if (first < 0) first = i;
        EXPECT_EQ(c->x(), 1835.5);
        EXPECT_EQ(c->y(), 1245.25);
        EXPECT_EQ(c->scaleX(), 0.6);
    }
    // The box is the topmost child, so both logos lie below it.
    EXPECT_EQ(q.childIndex(*q.BoxContainer), q.numChildren() - 1);
    // The second logo must follow the first directly, with nothing between them.
    EXPECT_EQ(q.childAt(first + 1)->name(), "Logo_Persian");
}

}  // namespace
}  // namespace zv::drawing
