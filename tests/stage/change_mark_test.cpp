// The change mark: a host draws a frame only when the stage would draw differently.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "stage/clip.hpp"
#include "stage/graphics.hpp"
#include "stage/loader.hpp"
#include "stage/stage.hpp"
#include "stage/text_field.hpp"

namespace zv::stage {
namespace {

// root > page (a clip whose frame 2 places "late") > group > shape, text
struct Tree {
    Stage stage;
    std::shared_ptr<Container> root = std::make_shared<Container>();
    std::shared_ptr<Clip> page;
    std::shared_ptr<Container> group = std::make_shared<Container>();
    std::shared_ptr<Shape> shape = std::make_shared<Shape>();
    std::shared_ptr<TextField> text = std::make_shared<TextField>();
    std::shared_ptr<Shape> stray = std::make_shared<Shape>();  // on no tree

    Tree() {
        auto t = std::make_shared<Timeline>();
        // Three frames with "late" on 2 and 3 give the tests one move that places an object (1 to
        // 2), one that changes nothing (2 to 3) and one that takes it off (3 to 1).
        t->totalFrames = 3;
        t->objects.push_back({"late", 2, 3, [] { return std::make_shared<Shape>(); }});
        page = std::make_shared<Clip>(t);
        page->enterFirstFrame();
        page->stop();
        root->addChild(page);
        page->addChild(group);
        group->addChild(shape);
        group->addChild(text);
        // The drawing gives shape something to clear, while group's graphics stay empty. The two
        // clearing cases below rest on that difference.
        shape->graphics().beginFill(0x112233);
        shape->graphics().drawCircle(0, 0, 5);
        // The "same text" case sets this string again, so the two must stay equal.
        text->setText("12");
        stage.setRoot(root);
        // This has to come last: building the tree and setting the root count as changes
        // themselves, and a test must start from a stage that is up to date.
        stage.markDrawn();
    }
};

// The table pairs changes that show with ones that don't: setting the value already held, touching
// an object on no tree, or altering something that isn't drawn, such as a name.
TEST(ChangeMark, AStageMarkedDrawnNeedsNoFrameUntilSomethingThatShowsChanges) {
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
        bool redraw;
    };
    const Case cases[] = {
        {"nothing", [](Tree&) {}, false},
        {"x set to what it is", [](Tree& d) { d.shape->setX(0); }, false},
        {"x of a deep child", [](Tree& d) { d.shape->setX(3); }, true},
        {"scale", [](Tree& d) { d.group->setScaleY(2); }, true},
        {"width, through the scale", [](Tree& d) { d.group->setWidth(40); }, true},
        {"rotation", [](Tree& d) { d.page->setRotation(90); }, true},
        {"opacity", [](Tree& d) { d.text->setAlpha(0.5); }, true},
        {"visibility", [](Tree& d) { d.group->setVisible(false); }, true},
        {"visibility set to what it is", [](Tree& d) { d.group->setVisible(true); }, false},
        {"colour transform", [](Tree& d) { d.shape->setColorTransform(ColorTransform::solid(0xFF0000)); }, true},
        {"filters", [](Tree& d) { d.shape->setFilters({GlowFilter{}}); }, true},
        {"no filters, as before", [](Tree& d) { d.shape->setFilters({}); }, false},
        {"opaque background", [](Tree& d) { d.group->setOpaqueBackground(0xFFFFFF); }, true},
        {"a drawing command", [](Tree& d) { d.shape->graphics().lineTo(4, 4); }, true},
        {"clearing graphics", [](Tree& d) { d.shape->graphics().clear(); }, true},
        {"clearing empty graphics", [](Tree& d) { d.group->graphics().clear(); }, false},
        {"the same text", [](Tree& d) { d.text->setText("12"); }, false},
        {"another text", [](Tree& d) { d.text->setText("13"); }, true},
        {"text colour", [](Tree& d) { d.text->setTextColor(0x00FF00); }, true},
        {"text format", [](Tree& d) { d.text->setFormat({30, true}); }, true},
        {"text box", [](Tree& d) { d.text->setBox(10, 10); }, true},
        {"an added child", [](Tree& d) { d.group->addChild(std::make_shared<Shape>()); }, true},
        {"a removed child", [](Tree& d) { d.group->removeChild(*d.text); }, true},
        {"a new child order", [](Tree& d) { d.group->setChildIndex(*d.text, 0); }, true},
        {"a goto that places an object", [](Tree& d) { d.page->gotoAndStop(2); }, true},
        {"a loader's content", [](Tree& d) {
             // The content is changed while still off the tree, so what marks the stage here is
             // the loader joining group with stray inside it.
             auto loader = std::make_shared<Loader>();
             d.stray->setX(1);
             loader->setContent(d.stray);
             d.group->addChild(loader);
         }, true},
        {"a change off the tree", [](Tree& d) { d.stray->setX(9); }, false},
        {"an object brought onto the tree", [](Tree& d) { d.group->addChild(d.stray); }, true},
        {"a name", [](Tree& d) { d.shape->setName("renamed"); }, false},
        {"pointer settings", [](Tree& d) { d.shape->setMouseEnabled(false); }, false},
        {"the window's size", [](Tree& d) { d.stage.display().displaySize = {640, 480}; }, true},
        {"the background colour", [](Tree& d) { d.stage.display().backgroundColor = 0x000000; }, true},
        {"the screen fitting reads", [](Tree& d) { d.stage.display().fullScreenSize = {10, 10}; }, false},
        {"another root", [](Tree& d) { d.stage.setRoot(std::make_shared<Container>()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each case keeps one change from leaking into the next.
        Tree d;
        // If building the tree left a mark, the cases expecting true would prove nothing. A
        // failure here ends the whole test, not just this case.
        ASSERT_FALSE(d.stage.needsDrawing());
        c.change(d);
        EXPECT_EQ(d.stage.needsDrawing(), c.redraw);
        // This runs for the false cases too, where marking a stage that is already up to date must
        // leave it so.
        d.stage.markDrawn();
        EXPECT_FALSE(d.stage.needsDrawing()) << "drawn again, the stage is up to date";
    }
}

TEST(ChangeMark, AGotoThatPlacesAndRemovesNothingDrawsNothingNew) {
    Tree d;
    d.page->gotoAndStop(2);
    // Absorbs the placement of "late" at frame 2, so that the next check sees only the move from 2
    // to 3.
    d.stage.markDrawn();
    d.page->gotoAndStop(3);  // "late" stays placed
    EXPECT_FALSE(d.stage.needsDrawing());
    d.page->gotoAndStop(1);  // "late" leaves
    EXPECT_TRUE(d.stage.needsDrawing());
}

// Adding text to otherRoot also takes it out of group in the first tree. Both pictures change with
// one call, so both stages need a frame.
TEST(ChangeMark, AnObjectMovedToAnotherTreeMarksBoth) {
    Tree d;
    Stage other;
    auto otherRoot = std::make_shared<Container>();
    other.setRoot(otherRoot);
    // Without this, the mark left by setRoot would make the last expectation pass whatever
    // addChild did.
    other.markDrawn();
    otherRoot->addChild(d.text);
    EXPECT_TRUE(d.stage.needsDrawing());
    EXPECT_TRUE(other.needsDrawing());
}

// A stage needs its first frame even before it has a root, and giving it one asks for another.
TEST(ChangeMark, ANewStageOrRootIsDrawnFirst) {
    Stage stage;
    EXPECT_TRUE(stage.needsDrawing());
    stage.markDrawn();
    EXPECT_FALSE(stage.needsDrawing());
    auto root = std::make_shared<Container>();
    stage.setRoot(root);
    EXPECT_TRUE(stage.needsDrawing());
    stage.markDrawn();
    // NaN compares unequal to everything, itself included, so a setter that looks for a difference
    // finds one going from 0 to NaN.
    root->setX(std::nan(""));  // a value that never equals itself still counts once
    EXPECT_TRUE(stage.needsDrawing());
}

}  // namespace
}  // namespace zv::stage
