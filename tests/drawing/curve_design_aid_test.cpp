/*
 * Checks the aid that puts four draggable handles and a guide layer on a page, then draws the
 * curve and hands out a line with its eight coordinates while a handle is held. Tests add the aid,
 * send pointer events and run stage.step(), because the drawing and the line come with the tick
 * and not with the event. Child indexes matter throughout: 0 to 2 are the fixture's children, 3 to
 * 6 the first set's handles and 7 its guide, 8 to 11 and 12 those of a second set.
 */
#include "drawing/curve_design_aid.hpp"

#include <gtest/gtest.h>

#include "drawing/depth_rules.hpp"
#include "drawing/vector_drawings.hpp"
#include "drawing_fixture.hpp"
#include "stage/button.hpp"

namespace zv::drawing {
namespace {

using Names = std::vector<std::string>;

// A stage shown at scale 1, so window pixels are page units; the page holds the
// fixture's three placed children.
struct DesignAid : ::testing::Test {
    stage::Stage stage;
    testing::PageFixture fixture;
    // Declared after fixture, since members are initialised in order and this one reads
    // fixture.page.
    stage::Container& page = *fixture.page;
    std::vector<std::string> lines;

    void SetUp() override {
        stage.setDesignSize({2050, 1325});
        stage.display().displaySize = {2050, 1325};
        stage.setRoot(fixture.page);
    }
    void addAid() {
        DrawGideCurvedLine(stage, page, [this](const std::string& line) { lines.push_back(line); });
    }
    std::shared_ptr<stage::DisplayObject> at(int index) { return page.childAt(index); }
    // The cast is unchecked, so the index must be that of a guide layer: 7 for the first set, 12
    // for the second.
    const stage::Shape& guide(int index) { return static_cast<const stage::Shape&>(*at(index)); }
};

TEST_F(DesignAid, HandlesStartInARowUnderAnEmptyGuideLayer) {
    addAid();
    EXPECT_EQ(fixture.order(), (Names{"a", "b", "T", "p0", "p1", "p2", "p3", kGuideLayer}));
    const double xs[] = {400, 500, 600, 700}, alphas[] = {0.4, 1, 1, 0.4};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto handle = std::dynamic_pointer_cast<stage::Button>(at(3 + i));
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->x(), xs[i]);
        EXPECT_EQ(handle->y(), 200);
        const auto& cmds = handle->graphics().commands();
        ASSERT_EQ(cmds.size(), 3u);
        auto fill = std::get<stage::cmd::BeginFill>(cmds[0]);
        EXPECT_EQ(fill.color, 0xFFFF00u);
        EXPECT_EQ(fill.alpha, alphas[i]);
        auto circle = std::get<stage::cmd::Circle>(cmds[1]);
        EXPECT_EQ(circle.x, 0);
        EXPECT_EQ(circle.y, 0);
        EXPECT_EQ(circle.radius, 10);
    }
    stage.step();
    // With no handle held, a tick neither draws nor writes.
    EXPECT_TRUE(guide(7).graphics().emptyCommands());
    EXPECT_TRUE(lines.empty());

    addAid();  // a further set, above the first and its guide
    // Three placed children and two sets of five.
    EXPECT_EQ(fixture.count(), 13);
    EXPECT_EQ(at(8)->name(), "p0");
    EXPECT_EQ(at(8)->x(), 400);
    EXPECT_EQ(at(12)->name(), kGuideLayer);
}

TEST_F(DesignAid, ADraggedHandleKeepsItsGrabOffsetAndEachTickRedrawsAndLogsItsOwnCurve) {
    addAid();
    addAid();  // the topmost p1 is this one's
    stage.pointerMove(503, 204);
    // The press is 3 right of and 4 below the centre at (500, 200). That offset is kept, so the
    // pointer at (533, 154) puts the handle at (530, 150).
    stage.pointerDown(503, 204);  // off the handle's centre
    stage.step();
    // Holding the handle is enough for a line; it need not have moved.
    EXPECT_EQ(lines, Names{"400,200,500,200,600,200,700,200"});

    stage.pointerMove(518, 179);
    // No tick falls between the two moves, so the position in between leaves no line.
    stage.pointerMove(533, 154);  // 30 right and 50 up
    stage.step();
    stage.step();
    // The second tick repeats the line although nothing moved since the first.
    EXPECT_EQ(lines, (Names{"400,200,500,200,600,200,700,200", "400,200,530,150,600,200,700,200",
                            "400,200,530,150,600,200,700,200"}));
    EXPECT_EQ(at(9)->x(), 530);
    EXPECT_EQ(at(9)->y(), 150);
    const auto& cmds = guide(12).graphics().commands();
    ASSERT_EQ(cmds.size(), 3u);
    auto style = std::get<stage::cmd::LineStyle>(cmds[0]);
    EXPECT_EQ(style.width, 2);
    EXPECT_EQ(style.color, 0xFF0000u);
    auto from = std::get<stage::cmd::MoveTo>(cmds[1]);
    EXPECT_EQ(from.x, 400);
    EXPECT_EQ(from.y, 200);
    auto curve = std::get<stage::cmd::CubicTo>(cmds[2]);
    EXPECT_EQ(curve.c1x, 530);
    EXPECT_EQ(curve.c1y, 150);
    EXPECT_EQ(curve.c2x, 600);
    EXPECT_EQ(curve.x, 700);
    // The first aid follows its own handles only.
    EXPECT_EQ(at(4)->x(), 500);
    // The first guide stays empty because the drag belongs to the second set.
    EXPECT_TRUE(guide(7).graphics().emptyCommands());

    // A release ends the drag and the writing; the curve stays as last drawn.
    stage.pointerUp(533, 154);
    stage.pointerMove(800, 600);
    stage.step();
    stage.step();
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(at(9)->x(), 530);
    EXPECT_EQ(guide(12).graphics().commands().size(), 3u);

    // The guide curve now lies over the handles and lets a press through to them.
    stage.pointerDown(530, 150);
    stage.step();
    stage.pointerUp(530, 150);
    stage.step();
    // The fourth line proves that the press reached the handle.
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(stage.scheduler().failures(), 0u);
}

TEST_F(DesignAid, ClearingTheDrawingsLeavesTheAid) {
    DrawCircle(page, fixture.tables, 1, 50, 50, 5, 0xFF0000, 1);
    addAid();
    ClearAllDrawings(page);
    EXPECT_EQ(fixture.order(), (Names{"a", "b", "T", "p0", "p1", "p2", "p3", kGuideLayer}));
}

TEST(CurveLogLine, WholeNumbersHaveNoFractionAndOthersTheirShortestForm) {
    // Minus zero is written as 0, 1e21 with an exponent, and 2/3 with just the digits that read
    // back as the same double.
    EXPECT_EQ(curveLogLine({400, 200, 530.5, -150, 0.1, 1e21, -0.0, 2.0 / 3}),
              "400,200,530.5,-150,0.1,1e+21,0,0.6666666666666666");
}

}  // namespace
}  // namespace zv::drawing
