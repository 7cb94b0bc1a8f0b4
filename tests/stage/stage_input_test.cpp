/*
 * Feeds pointer and key input to a Stage in window coordinates and checks which handlers run, in
 * what order, and where objects end up. A transform fitted to the window and the design size turns
 * each point into stage units, and the topmost visible shape under it decides which button is
 * meant. Handlers do not run inside the input call: they wait for stage.step() or the scheduler's
 * processEvents(), so a test must call one of these before it reads the log.
 */
#include "stage/stage.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "stage/clip.hpp"
#include "stage/stage_error.hpp"
#include "stage/text_field.hpp"

namespace zv::stage {
namespace {

// The filled rectangle starts at the button's own origin, so (x, y) is its top left corner in the
// parent's units. The shape inside is what takes the hits.
std::shared_ptr<Button> button(const std::string& name, double x, double y, double w, double h) {
    auto b = std::make_shared<Button>();
    b->setName(name);
    auto face = std::make_shared<Shape>();
    face->graphics().beginFill(0x333333);
    face->graphics().drawRoundRect(0, 0, w, h, 0, 0);
    b->addChild(face);
    b->setX(x);
    b->setY(y);
    return b;
}

// The window starts out equal to the design size, which gives scale 1 and no offset. Window and
// stage coordinates are then the same numbers until a test resizes the window.
struct StageInput : ::testing::Test {
    Stage stage;
    std::shared_ptr<Clip> root = std::make_shared<Clip>();
    std::vector<std::string> log;
    Lifetime owner;

    void SetUp() override {
        root->enterFirstFrame();
        stage.setDesignSize({2050, 1325});
        window(2050, 1325);
        stage.setRoot(root);
    }
    // Only stores the size; the stage's transform follows it, so a test may resize between two
    // clicks.
    void window(double w, double h) { stage.display().displaySize = {w, h}; }
};

TEST_F(StageInput, TransformFitsTheDesignAreaWholeAndCentred) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double w, h;
        Size design;
        double scale, ox, oy;
    };
    // The scale is the smaller of the two ratios and the space left over is halved. For 1025x1325
    // that is min(0.5, 1) = 0.5; the area is 662.5 high, which leaves 331.25 above and below.
    // Sizes that cannot be fitted fall back to scale 1 at the corner.
    const Case cases[] = {
        {2050, 1325, {2050, 1325}, 1, 0, 0},
        {4100, 1325, {2050, 1325}, 1, 1025, 0},      // wide: bands left and right
        {1025, 1325, {2050, 1325}, 0.5, 0, 331.25},  // narrow: bands above and below
        {1000, 1000, {500, 250}, 2, 0, 250},         // another book's design area
        {1000, 1000, {}, 1, 0, 0},                   // none yet: unscaled at the corner
        {1000, 1000, {inf, 250}, 1, 0, 0},
        {0, 1000, {2050, 1325}, 1, 0, 0},            // no window
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " for " << c.design.width << "x"
                                        << c.design.height);
        auto t = StageTransform::forWindow(c.w, c.h, c.design);
        EXPECT_DOUBLE_EQ(t.scale, c.scale);
        EXPECT_DOUBLE_EQ(t.offsetX, c.ox);
        EXPECT_DOUBLE_EQ(t.offsetY, c.oy);
        // The way back divides by the scale, so this also shows that the scale stays usable in the
        // rows with no window or no design size.
        Point back = t.toStage(t.toWindow({100, 200}));
        EXPECT_NEAR(back.x, 100, 1e-9);
        EXPECT_NEAR(back.y, 200, 1e-9);
    }
}

TEST_F(StageInput, DesignSizeIsPositiveAndFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each size is wrong in one dimension only, so both the width and the height have to be
    // checked.
    for (Size bad : {Size{0, 1325}, Size{2050, -1}, Size{nan, 1325}, Size{2050, inf}}) {
        EXPECT_THROW(stage.setDesignSize(bad), StageError);
        EXPECT_EQ(stage.designSize().width, 2050);  // the last good one stays
        EXPECT_EQ(stage.designSize().height, 1325);
    }
    stage.setDesignSize({1000, 500});
    // The ratios are 2 and 4, so the scale is 2. The area is then 1000 high in a window of 2000,
    // which leaves 500 above it.
    window(2000, 2000);
    EXPECT_DOUBLE_EQ(stage.transform().scale, 2);
    EXPECT_DOUBLE_EQ(stage.transform().offsetY, 500);
}

TEST_F(StageInput, ClickIsPressAndReleaseOnTheSameButton) {
    auto a = button("a", 100, 100, 50, 50), b = button("b", 300, 100, 50, 50);
    root->addChild(a);
    root->addChild(b);
    a->onClick(owner, "a", [&] { log.push_back("a"); });
    a->onClick(owner, "a", [&] { log.push_back("a twice"); });  // idempotent
    b->onClick(owner, "b", [&] { log.push_back("b"); });
    window(2050, 1325);
    // Press and release are at different points of the same button, which still makes a click. The
    // second pair ends on the other button and gives neither of them one, so a single "a" is
    // logged.
    stage.pointerDown(120, 120);
    stage.pointerUp(125, 125);
    stage.pointerDown(120, 120);
    stage.pointerUp(320, 120);  // released elsewhere: no click
    stage.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(StageInput, AFailingHandlerIsNamedWithItsButton) {
    auto b = button("b_NextPage", 100, 100, 50, 50);
    root->addChild(b);
    b->onOver(owner, "ShowTip", [] { throw std::runtime_error("over"); });
    b->onClick(owner, "NextPageF", [] { throw std::runtime_error("click"); });
    window(2050, 1325);
    stage.pointerMove(120, 120);
    stage.step();
    EXPECT_EQ(stage.scheduler().lastFailure().routine, "the pointer-over handler 'ShowTip' of 'b_NextPage'");
    // The pointer has not left the button, so the over handler does not fire again and the total
    // stays at 2 failures.
    stage.pointerDown(120, 120);
    stage.pointerUp(120, 120);
    stage.step();
    EXPECT_EQ(stage.scheduler().lastFailure().routine, "the click handler 'NextPageF' of 'b_NextPage'");
    EXPECT_EQ(stage.scheduler().lastFailure().message, "click");
    EXPECT_EQ(stage.scheduler().failures(), 2u);
}

TEST_F(StageInput, APressStartsADragThatKeepsItsGrabOffsetUntilAnyRelease) {
    // The handle lies in a layer at (100, 50) scaled 2, so its units are half the stage's.
    auto layer = std::make_shared<Container>();
    layer->setX(100);
    layer->setY(50);
    layer->setScaleX(2);
    layer->setScaleY(2);
    auto handle = button("h", 10, 10, 20, 20);  // stage 120..160 by 70..110
    layer->addChild(handle);
    root->addChild(layer);
    // The drag is started from within the press handler, so it begins only when that handler is
    // run, not at pointerDown.
    handle->onPress(owner, "grab", [&] {
        log.push_back("press");
        stage.startDrag(*handle);
    });
    stage.onPointerUp(owner, "drop", [&] {
        log.push_back("release");
        stage.stopDrag(*handle);
    });
    handle->onClick(owner, "click", [&] { log.push_back("click"); });

    stage.pointerMove(130, 80);
    // In the layer's units the press is at ((130 - 100) / 2, (80 - 50) / 2) = (15, 15), which less
    // the handle's (10, 10) gives the offset of 5.
    stage.pointerDown(130, 80);  // 5 units right and below the handle's origin
    // No step lies between the press and this move, yet the grab offset must come from the press
    // point. Taken from the later position, it would leave the handle where it was.
    stage.pointerMove(170, 100);
    stage.step();
    EXPECT_EQ(log, (std::vector<std::string>{"press"}));
    EXPECT_TRUE(stage.isDragged(*handle));
    EXPECT_DOUBLE_EQ(handle->x(), 30);  // (170 - 100) / 2 - 5
    EXPECT_DOUBLE_EQ(handle->y(), 20);

    // Released far off where it was grabbed: it follows there, the drag ends, and the
    // release lands on the pressed handle, so it clicks; later moves leave it.
    stage.pointerUp(1500, 900);
    stage.pointerMove(0, 0);
    stage.step();
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_FALSE(stage.isDragged(*handle));
    // (1500 - 100) / 2 - 5 = 695, and below (900 - 50) / 2 - 5 = 420. Had the drag outlived the
    // release, the move to (0, 0) would have taken x to -55.
    EXPECT_DOUBLE_EQ(handle->x(), 695);
    EXPECT_DOUBLE_EQ(handle->y(), 420);

    log.clear();
    // The release handler belongs to the stage and not to a button, so it runs even where there is
    // nothing to hit.
    stage.pointerUp(5, 5);  // on nothing, with nothing pressed
    stage.step();
    EXPECT_EQ(log, (std::vector<std::string>{"release"}));
}

TEST_F(StageInput, PointerMappingOnWideAndNarrowWindows) {
    auto a = button("a", 0, 0, 100, 100);
    root->addChild(a);
    a->onClick(owner, "a", [&] { log.push_back("a"); });
    // Clears the log first, so the answer tells whether this click alone reached the handler.
    auto clickAt = [&](double x, double y) {
        log.clear();
        stage.pointerDown(x, y);
        stage.pointerUp(x, y);
        stage.step();
        return !log.empty();
    };
    window(4100, 1325);  // design area from x 1025 to 3075
    EXPECT_TRUE(clickAt(1075, 50));
    EXPECT_FALSE(clickAt(50, 50));  // in the band: stage x -975
    window(1025, 1325);             // scale 0.5, area from y 331.25
    // Maps to stage (50, 17.5), inside the button. The next click, at y 300, maps to -62.5, above
    // it.
    EXPECT_TRUE(clickAt(25, 340));
    EXPECT_FALSE(clickAt(25, 300));
}

TEST_F(StageInput, ObjectsBesideTheDesignAreaTakeHitsInTheBand) {
    auto side = button("side", -500, 0, 100, 100);
    root->addChild(side);
    side->onClick(owner, "s", [&] { log.push_back("side"); });
    window(4100, 1325);
    // The band is 1025 wide, so this is stage x -450, within the button's -500 to -400. Hits are
    // not cut off at the edge of the design area.
    stage.pointerDown(1025 - 450, 50);
    stage.pointerUp(1025 - 450, 50);
    stage.step();
    EXPECT_EQ(log, (std::vector<std::string>{"side"}));
}

TEST_F(StageInput, TopmostVisibleShapeWins) {
    auto below = button("below", 0, 0, 100, 100);
    root->addChild(below);
    EXPECT_EQ(stage.buttonAt({50, 50}), below.get());

    auto cover = std::make_shared<Shape>();
    cover->graphics().beginFill(0);
    cover->graphics().drawRoundRect(0, 0, 100, 100, 0, 0);
    cover->setAlpha(0);  // alpha does not matter
    root->addChild(cover);
    // The cover takes the hit but lies in no button, so the answer is null and not the button
    // beneath it. hitTest returns the shape itself.
    EXPECT_EQ(stage.buttonAt({50, 50}), nullptr);
    EXPECT_EQ(stage.hitTest({50, 50}), cover.get());

    cover->setVisible(false);  // an invisible subtree takes no hits
    EXPECT_EQ(stage.buttonAt({50, 50}), below.get());

    auto label = std::make_shared<TextField>();  // text takes no hits
    label->setBox(100, 100);
    root->addChild(label);
    EXPECT_EQ(stage.buttonAt({50, 50}), below.get());

    // A zero scale has no inverse through which the point could be mapped, so the button is simply
    // not hit.
    below->setScaleX(0);
    EXPECT_EQ(stage.buttonAt({50, 50}), nullptr);
}

TEST_F(StageInput, PointerOverFiresOnEnteringOnly) {
    auto a = button("a", 0, 0, 100, 100);
    root->addChild(a);
    a->onOver(owner, "over", [&] { log.push_back("over"); });
    window(2050, 1325);
    stage.pointerMove(10, 10);
    stage.pointerMove(20, 20);
    // Leaves the button, so the next move enters it anew. Of the four moves only the first and the
    // last fire.
    stage.pointerMove(500, 500);
    stage.pointerMove(30, 30);
    stage.step();
    EXPECT_EQ(log, (std::vector<std::string>{"over", "over"}));
}

// A state face as authored: named for its state, hidden until the stage shows it.
void addFace(Button& b, const std::string& state) {
    auto face = std::make_shared<Shape>();
    face->setName(state);
    face->setVisible(false);
    face->graphics().beginFill(0xFFFFFF, 0.2);
    face->graphics().drawRoundRect(0, 0, 50, 50, 0, 0);
    b.addChild(face);
}

TEST_F(StageInput, ButtonsShowTheirStateFacesAsThePointerGoes) {
    auto a = button("a", 100, 100, 50, 50), b = button("b", 300, 100, 50, 50);
    addFace(*a, "over");
    addFace(*a, "down");
    addFace(*b, "over");  // no down face: the over face stands in
    root->addChild(a);
    root->addChild(b);
    // Joins the names of all visible state faces, so two shown at once would read "overdown" and
    // fail the comparison.
    auto faces = [](const Button& x) {
        std::string s;
        for (const char* n : {"over", "down"})
            if (auto f = x.childByName(n); f && f->visible()) s += n;
        return s.empty() ? "up" : s;
    };
    // The height stays at 120, inside both buttons, so only x decides which one is meant. Events
    // are drained after each input because the faces are compared step by step.
    auto at = [&](auto input, double x) {
        input(x, 120);
        stage.scheduler().processEvents();
        return faces(*a) + "," + faces(*b);
    };
    auto move = [&](double x, double y) { stage.pointerMove(x, y); };
    auto down = [&](double x, double y) { stage.pointerDown(x, y); };
    auto up = [&](double x, double y) { stage.pointerUp(x, y); };
    EXPECT_EQ(at(move, 120), "over,up");
    EXPECT_EQ(at(down, 120), "down,up");
    // A press held on one button does not keep another from showing its over face.
    EXPECT_EQ(at(move, 320), "up,over");    // pressed on a, moved off it
    EXPECT_EQ(at(move, 125), "down,up");    // and back while still pressed
    EXPECT_EQ(at(up, 125), "over,up");      // a click leaves it under the pointer
    EXPECT_EQ(at(move, 700), "up,up");
    EXPECT_EQ(at(down, 320), "up,over");
    EXPECT_EQ(at(up, 120), "over,up");      // released elsewhere
    EXPECT_EQ(a->state(), ButtonState::Over);
    EXPECT_EQ(b->state(), ButtonState::Up);
    // The faces change nothing of what the button measures or where it takes hits.
    EXPECT_EQ(a->width(), 50);
    // The down and over faces lie on top of the button's own shape but are its children, so a hit
    // still leads to the same button.
    EXPECT_EQ(stage.buttonAt({125, 125}), a.get());
}

TEST_F(StageInput, HandlersOfAGoneOwnerAreSkipped) {
    auto a = button("a", 0, 0, 100, 100);
    root->addChild(a);
    // Not make_shared, whose one block would outlive the object while weak
    // references remain: read after it is gone, it is a fault under the sanitizer.
    std::shared_ptr<Clip> page(new Clip());
    page->setName("page");
    Clip* raw = page.get();
    a->onOver(*page, "over", [this, raw] { log.push_back(raw->name() + " over"); });
    a->onClick(*page, "click", [this, raw] { log.push_back(raw->name() + " click"); });
    a->onClick(owner, "kept", [this] { log.push_back("kept"); });
    // The page goes before any input arrives. Its click handler was registered ahead of "kept" on
    // the same button, so skipping it must not end the run of the others.
    page.reset();
    stage.pointerDown(10, 10);
    stage.pointerUp(10, 10);
    stage.step();
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(stage.scheduler().failures(), 0u);
}

TEST_F(StageInput, HandlerGotosRunTheirFrameScriptsBeforeTheNextEvent) {
    auto t = std::make_shared<Timeline>();
    t->totalFrames = 3;
    auto page = std::make_shared<Clip>(t);
    root->addChild(page);
    page->enterFirstFrame();
    // Stopped, so that stepping cannot carry the page to frame 2; only the handler's goto does.
    page->stop();
    stage.step();
    page->setFrameScript(2, [&] { log.push_back("page frame 2"); });
    auto a = button("a", 0, 0, 100, 100);
    root->addChild(a);
    a->onClick(owner, "c", [&] {
        // Comes before the log entry, yet "handler" is logged first: the script of the frame
        // entered waits until the handler has returned, then runs ahead of the queued key.
        page->gotoAndStop(2);
        log.push_back("handler");
    });
    stage.pointerDown(10, 10);
    stage.pointerUp(10, 10);
    stage.keyDown(37);
    // Registered after the key was sent and still reached, since the routines are looked up when
    // the key is delivered.
    stage.scheduler().addKeyRoutine(owner, "k", [&](int) { log.push_back("key"); });
    stage.scheduler().processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"handler", "page frame 2", "key"}));
}

}  // namespace
}  // namespace zv::stage
