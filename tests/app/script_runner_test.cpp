#include "app/script_runner.hpp"

#include <gtest/gtest.h>

#include "app/run_loop.hpp"
#include "stage/graphics.hpp"
#include "stage/key_codes.hpp"

namespace zv::app {
namespace {

using namespace zv::stage;

std::shared_ptr<Button> button(const std::string& name, double x, double y,
                               std::vector<std::string>& log, const std::string& tag) {
    auto b = std::make_shared<Button>();
    b->setName(name);
    auto face = std::make_shared<Shape>();
    face->graphics().beginFill(0x333333);
    face->graphics().drawRoundRect(0, 0, 100, 50, 10, 10);
    b->addChild(face);
    b->setX(x);
    b->setY(y);
    b->onClick(*b, "click", [&log, tag] { log.push_back(tag); });
    return b;
}

struct Runner : ::testing::Test {
    Stage stage;
    std::shared_ptr<Container> root = std::make_shared<Container>();
    std::vector<std::string> log;
    std::vector<std::string> shots;

    void SetUp() override {
        stage.setDesignSize({2050, 1325});
        stage.display().displaySize = {1025, 662.5};  // half the design size
        stage.setRoot(root);
    }
    ScriptRunner runner(const std::string& text) {
        auto parsed = parseScript(text, "s.txt");
        EXPECT_TRUE(parsed.script) << parsed.error;
        return ScriptRunner(*parsed.script, stage, [this](const std::string& f) {
            shots.push_back(f);
            return f == "fail.png" ? std::string("cannot write 'fail.png'") : std::string();
        });
    }
};

// What background work owes when a tick begins is queued ahead of that tick's
// input: an answer cannot undo a click on one run and come before it on another.
TEST_F(Runner, TheLoopLetsOwedAnswersInBeforeATicksInput) {
    root->addChild(button("b", 0, 0, log, "click"));
    Options options;
    options.headless = true;
    auto parsed = parseScript("at 2 click b\n", "s.txt");
    ASSERT_TRUE(parsed.script);
    RunLoop loop(options, stage, std::move(*parsed.script), {64, 48}, BookHooks{});
    HostHooks hooks;
    hooks.beforeTick = [&] {
        if (stage.scheduler().ticks() == 1) stage.scheduler().post([&] { log.push_back("answer"); });
    };
    EXPECT_EQ(loop.run(hooks), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"answer", "click"}));
}

TEST_F(Runner, ClickByNameHitsTheTopmostVisibleObjectOfThatName) {
    auto inner = std::make_shared<Container>();
    inner->setX(400);
    inner->setScaleX(2);
    inner->addChild(button("go", 0, 0, log, "lower"));
    root->addChild(inner);
    auto hidden = button("go", 1000, 500, log, "hidden");
    root->addChild(button("go", 600, 300, log, "upper"));
    root->addChild(hidden);
    hidden->setVisible(false);

    auto point = clickPointOf(stage, "go");
    ASSERT_TRUE(point);
    EXPECT_DOUBLE_EQ(point->x, (600 + 50) / 2.0);  // the centre, in window pixels
    EXPECT_DOUBLE_EQ(point->y, (300 + 25) / 2.0);

    auto r = runner("at 1 click go\nat 2 click missing\n");
    EXPECT_EQ(r.runTick(1), ScriptRunner::Outcome::Continue);
    stage.step();
    EXPECT_EQ(log, std::vector<std::string>{"upper"});

    root->removeChildAt(1);  // "upper": the scaled one is now the topmost shown
    EXPECT_DOUBLE_EQ(clickPointOf(stage, "go")->x, (400 + 100) / 2.0);

    EXPECT_EQ(r.runTick(2), ScriptRunner::Outcome::Failed);
    EXPECT_EQ(r.error(),
              "s.txt:2: no object named 'missing' is on the stage and visible at tick 2");
}

TEST_F(Runner, PointsKeysScreenshotsAndQuitRunInOrderAtTheirTick) {
    root->addChild(button("b", 0, 0, log, "b"));
    int lastKey = 0;
    stage.scheduler().addKeyRoutine(*root, "k", [&](int k) { lastKey = k; });
    auto r = runner(
        "at 2 click 25 12\nat 2 key down\nat 3 screenshot a.png\nat 4 screenshot fail.png\nat 5 "
        "quit\n");
    EXPECT_EQ(r.runTick(1), ScriptRunner::Outcome::Continue);
    stage.step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(r.runTick(2), ScriptRunner::Outcome::Continue);
    stage.step();
    EXPECT_EQ(log, std::vector<std::string>{"b"});
    EXPECT_EQ(lastKey, keys::Down);
    EXPECT_EQ(r.runTick(3), ScriptRunner::Outcome::Continue);
    EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
    EXPECT_EQ(r.runTick(4), ScriptRunner::Outcome::Failed);
    EXPECT_EQ(r.error(), "s.txt:4: cannot write 'fail.png'");
    EXPECT_EQ(r.runTick(5), ScriptRunner::Outcome::Quit);
}

TEST_F(Runner, PointMovesThePointerWithoutAClick) {
    auto b = button("b", 0, 0, log, "b");
    b->onOver(*b, "over", [this] { log.push_back("over"); });
    root->addChild(b);
    auto r = runner("at 1 point b\nat 2 point 400 300\nat 3 point 10 10\nat 4 point gone\n");
    for (long tick = 1; tick <= 3; ++tick) {
        EXPECT_EQ(r.runTick(tick), ScriptRunner::Outcome::Continue);
        stage.step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"over", "over"}));
    EXPECT_EQ(b->state(), ButtonState::Over);
    EXPECT_EQ(r.runTick(4), ScriptRunner::Outcome::Failed);
    EXPECT_EQ(r.error(), "s.txt:4: no object named 'gone' is on the stage and visible at tick 4");
}

TEST_F(Runner, ADragPressesAtTheCentreMovesInStepsAndReleasesAtTheEnd) {
    auto h = button("h", 100, 100, log, "click");  // centre (150, 125): window (75, 62.5)
    root->addChild(h);
    h->onPress(*h, "grab", [&] { stage.startDrag(*h); });
    stage.onPointerUp(*h, "drop", [&] {
        stage.stopDrag(*h);
        log.push_back("release");
    });
    auto r = runner("at 2 drag h 20 -10\nat 9 drag missing 1 1\n");
    EXPECT_EQ(r.lastTick(), 14);
    std::vector<double> xs, ys;
    for (long tick = 1; tick <= 8; ++tick) {
        EXPECT_EQ(r.runTick(tick), ScriptRunner::Outcome::Continue);
        stage.step();
        xs.push_back(h->x());
        ys.push_back(h->y());
    }
    // Window pixels are two stage units: 40 right and 20 up in four steps.
    EXPECT_EQ(xs, (std::vector<double>{100, 100, 110, 120, 130, 140, 140, 140}));
    EXPECT_EQ(ys, (std::vector<double>{100, 100, 95, 90, 85, 80, 80, 80}));
    EXPECT_EQ(log, (std::vector<std::string>{"release", "click"}));  // released on it, where it went
    EXPECT_EQ(r.runTick(9), ScriptRunner::Outcome::Failed);
    EXPECT_EQ(r.error(), "s.txt:2: no object named 'missing' is on the stage and visible at tick 9");
}

}  // namespace
}  // namespace zv::app
