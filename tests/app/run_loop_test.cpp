#include "app/run_loop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "stage/graphics.hpp"

namespace zv::app {
namespace {

struct Loop : ::testing::Test {
    Options options;
    stage::Stage stage;
    std::shared_ptr<stage::Container> root = std::make_shared<stage::Container>();
    std::shared_ptr<stage::Shape> shape = std::make_shared<stage::Shape>();
    BookHooks book;
    HostHooks host;
    int leaves = 0, shown = 0, screenChanges = 0;

    void SetUp() override {
        options.ticks = 1000;  // a bound in case the loop fails to end
        root->addChild(shape);
        stage.setRoot(root);
        book.leave = [this] { ++leaves; };
        book.screenChanged = [this] { ++screenChanges; };
        host.showFrame = [this](const render::ImageFrame&) { ++shown; };
    }
    // Runs `routine` at every tick with the tick number.
    void everyTick(std::function<void(std::size_t)> routine) {
        stage.scheduler().addFrameRoutine(*root, "test", [this, routine] { routine(stage.scheduler().ticks()); });
    }
};

TEST_F(Loop, DrawsAndShowsOnlyTheFramesThatChanged) {
    options.ticks = 10;
    everyTick([this](std::size_t tick) {
        shape->setX(tick == 4 || tick == 5 ? 1 : 0);  // moves at tick 4, back at 6
    });
    RunLoop loop(options, stage, std::nullopt, {64, 48}, book);
    EXPECT_EQ(loop.run(host), 0);
    EXPECT_EQ(stage.scheduler().ticks(), 10u);
    EXPECT_EQ(loop.framesDrawn(), 3);  // the first, tick 4's and tick 6's
    EXPECT_EQ(shown, 3);
}

TEST_F(Loop, TheFrameShownFillsTheWindowBandsIncludedWithTheDisplayBackground) {
    options.ticks = 1;
    stage.display().backgroundColor = 0x123456;
    std::uint32_t band = 0, corner = 0;
    int width = 0;
    host.showFrame = [&](const render::ImageFrame& f) {
        width = f.width();
        band = f.pixel(2, 50);
        corner = f.pixel(399, 99);
    };
    RunLoop loop(options, stage, std::nullopt, {400, 100}, book);  // bands left and right
    loop.run(host);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(band, 0xFF123456u);
    EXPECT_EQ(corner, 0xFF123456u);
}

TEST_F(Loop, TheBookStartsWithTheDisplayAndScreenAlreadySet) {
    options.ticks = 1;
    options.screen = PixelSize{3000, 1000};
    stage::DisplayInfo seen;
    book.start = [&] { seen = stage.display(); };
    RunLoop loop(options, stage, std::nullopt, {640, 400}, book);
    loop.run(host);
    EXPECT_EQ(seen.displaySize, (stage::Size{640, 400}));
    EXPECT_EQ(seen.fullScreenSize, (stage::Size{3000, 1000}));
}

TEST_F(Loop, AResizeTellsTheBookOnlyWhenTheScreenFollowsTheWindow) {
    options.ticks = 1;
    RunLoop loop(options, stage, std::nullopt, {640, 400}, book);
    loop.resize(800, 400);
    EXPECT_EQ(screenChanges, 0) << "not started yet";
    loop.run(host);
    loop.resize(800, 500);
    loop.resize(800, 500);
    EXPECT_EQ(screenChanges, 1);
    EXPECT_EQ(stage.display().fullScreenSize, (stage::Size{800, 500}));

    options.screen = PixelSize{1080, 2340};
    RunLoop fixed(options, stage, std::nullopt, {640, 400}, book);
    fixed.run(host);
    fixed.resize(300, 900);
    EXPECT_EQ(screenChanges, 1);
    EXPECT_EQ(stage.display().displaySize, (stage::Size{300, 900}));
}

TEST_F(Loop, ClosingTheWindowAsksTheBookToLeaveAndWaitsUntilItExits) {
    struct Case {
        const char* what;
        std::vector<std::size_t> closeAt;  // ticks before whose events the window closes
        bool hasLeave;
        int leaves;
        std::size_t ticks;  // ticks run in all
    };
    const Case cases[] = {
        {"closed once: the book exits three ticks on", {2}, true, 1, 4},
        {"closed twice: the second close ends the run", {2, 3}, true, 1, 2},
        {"no way to leave: the close ends the run", {2}, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stage::Stage fresh;
        fresh.setRoot(root);
        int leaveCalls = 0;
        std::optional<std::size_t> leftAt;
        BookHooks b;
        if (c.hasLeave) b.leave = [&] { ++leaveCalls; };
        fresh.scheduler().addFrameRoutine(*root, "exit", [&] {
            if (leaveCalls && !leftAt) leftAt = fresh.scheduler().ticks();
            if (leftAt && fresh.scheduler().ticks() == *leftAt + 2) fresh.scheduler().requestExit();
        });
        HostHooks h;
        h.pumpEvents = [&] {
            std::size_t next = fresh.scheduler().ticks() + 1;
            return std::find(c.closeAt.begin(), c.closeAt.end(), next) == c.closeAt.end();
        };
        RunLoop loop(options, fresh, std::nullopt, {64, 48}, b);
        EXPECT_EQ(loop.run(h), 0);
        EXPECT_EQ(leaveCalls, c.leaves);
        EXPECT_EQ(fresh.scheduler().ticks(), c.ticks);
    }
}

}  // namespace
}  // namespace zv::app
