/*
 * Assembles timelines from named object factories, hands them to an AppRoot on a Stage, and takes
 * everything down again after the test. SetUp makes the data folder, start() builds the book and
 * enters its first frame, and the test then moves time on with stage().step(), settle() or
 * pumpUntil(), since the store answers through the stage's scheduler. Until start() has run,
 * stage() and root have nothing behind them. Exits and report lines are recorded in fixture
 * fields, so a test can check them without the process ending.
 */
#pragma once
// A small book for the shell's tests: the root's shared fields, thirteen plain pages,
// the third spread, the navigation bar and one decoration, on real stage objects.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/app_root.hpp"
#include "shell/navigation_bar.hpp"
#include "shell/third_spread.hpp"
#include "shell/view_mode_decoration.hpp"
#include "stage/button.hpp"
#include "stage/graphics.hpp"
#include "services/sqlite_store.hpp"
#include "stage/stage.hpp"
#include "support/fake_store.hpp"
#include "support/pump.hpp"
#include "support/store_file.hpp"
#include "support/temp_folder.hpp"

namespace zv::shell::testing {

// The factory holds its own copies of the name and value, so it can run long after this call
// returns, and each run makes a new field. Without frame numbers the field is on frame 1 alone.
inline stage::AuthoredObject text(std::string name, std::string value, int first = 1, int last = 1) {
    return {name, first, last, [name, value] {
                auto f = std::make_shared<stage::TextField>();
                f->setText(value);
                return f;
            }};
}

// The shape stays empty: a marker matters for its position and for the frames, first to last, on
// which it is present.
inline stage::AuthoredObject marker(std::string name, double x, double y, int first, int last) {
    return {name, first, last, [x, y] {
                auto s = std::make_shared<stage::Shape>();
                s->setX(x);
                s->setY(y);
                return s;
            }};
}

// The face gives the button an area of 200 by 200 from its origin, so one placed at x 3900 reaches
// to 4100.
inline stage::AuthoredObject button(std::string name, double x, double y) {
    return {name, 1, 1, [x, y] {
                auto b = std::make_shared<stage::Button>();
                auto face = std::make_shared<stage::Shape>();
                face->graphics().beginFill(0x2266AA);
                face->graphics().drawRoundRect(0, 0, 200, 200, 20, 20);
                b->addChild(face);
                b->setX(x);
                b->setY(y);
                return b;
            }};
}

// These are the values of kBook in the screen fitting tests, and the positions the shell tests
// expect depend on them. The K pair is nearer together, 3500 units against 3900, and takes over on
// screens of 2:1 or wider.
inline void addFitMarkers(stage::Timeline& t, int first, int last) {
    t.objects.push_back(marker("LeftShow", 300, 0, first, last));
    t.objects.push_back(marker("RightShow", 4200, 0, first, last));
    t.objects.push_back(marker("LeftShowK", 500, 0, first, last));
    t.objects.push_back(marker("RightShowK", 4000, 0, first, last));
    t.objects.push_back(marker("UpShow", 0, 150, first, last));
    t.objects.push_back(marker("DownShow", 0, 2850, first, last));
}

struct Edition {
    std::string platform = "a";
    std::string directView = "0";
    std::string buttonV = "1";
};

class ShellFixture : public ::testing::Test {
protected:
    std::optional<zv::testing::TempFolder> folder;
    std::filesystem::path dir;
    std::unique_ptr<stage::Stage> stageHolder;
    // How long the store waits for a locked file: short, so that a test of one
    // does not wait seconds.
    static constexpr std::chrono::milliseconds kBusyWait{200};
    std::shared_ptr<services::SqliteStoreFactory> stores;
    bool useFakeStore = false;  // set before start(): the store is a scripted fake
    std::shared_ptr<services::FakeStoreFactory> fakeStores;
    std::shared_ptr<AppRoot> root;
    bool exited = false;
    std::optional<std::chrono::milliseconds> exitLimit;  // what the exit asked to wait at most
    std::vector<std::string> reports;                    // the lines the root had for stderr

    void SetUp() override {
        folder.emplace();
        dir = folder->path();
    }
    void TearDown() override {
        // A test that never called start() has no stage to ask.
        if (stageHolder) {
            const auto& last = stage().scheduler().lastFailure();
            // An exception caught by the scheduler does not reach gtest, so the count is checked
            // here, while the stage still exists; one caught routine fails the test.
            EXPECT_EQ(stage().scheduler().failures(), 0u) << "caught in " << last.routine << ": " << last.message;
        }
        // The root and the store factories were given the stage's scheduler, so the fixture lets
        // go of them before the stage. The folder goes last because the store's file lies in it.
        // useFakeStore is left as it was, so it still holds after a TearDown and SetUp inside one
        // test.
        root.reset();
        stores.reset();
        fakeStores.reset();
        reports.clear();
        stageHolder.reset();
        folder.reset();
        exited = false;
        exitLimit.reset();
    }

    std::filesystem::path dbFile() const { return dir / AppRoot::kStoreFile; }

    // Builds the book and runs its first frame; the store's answers come with pump().
    void start(Edition edition = {}, std::filesystem::path dataFolder = {}) {
        stageHolder = std::make_unique<stage::Stage>();
        // One of the two factories is made and the other stays null, which settle() relies on.
        if (useFakeStore)
            fakeStores = std::make_shared<services::FakeStoreFactory>(stageHolder->scheduler());
        else
            stores = std::make_shared<services::SqliteStoreFactory>(stageHolder->scheduler(), kBusyWait);
        auto rootTimeline = std::make_shared<stage::Timeline>();
        auto& objs = rootTimeline->objects;
        objs.push_back(text("ButtonV", edition.buttonV));
        objs.push_back(text("DirectViewV", edition.directView));
        objs.push_back(text("m_ExplainType", "0"));
        objs.push_back(text("m_Mobile", "1"));
        objs.push_back(text("m_Page", "1"));
        objs.push_back(text("m_TabNum", "1"));
        auto pageTimeline = std::make_shared<stage::Timeline>();
        pageTimeline->totalFrames = 5;
        auto thirdTimeline = std::make_shared<stage::Timeline>();
        thirdTimeline->totalFrames = 2;
        // The third spread has its markers on frame 2 alone, the frame it stops on, so there is
        // nothing to fit by on frame 1.
        addFitMarkers(*thirdTimeline, 2, 2);
        for (const char* name : AppRoot::kPages) {
            bool third = std::string(name) == "page4_5_D";
            // The lambda shares ownership of the timelines, which keeps them alive after start()
            // returns; the plain pages all use the same one.
            objs.push_back({name, 1, 1, [third, pageTimeline, thirdTimeline] {
                                stage::ClipPtr c = third ? std::make_shared<ThirdSpread>(thirdTimeline)
                                                         : std::make_shared<stage::Clip>(pageTimeline);
                                // Fitting sets a width and height, which become scales against
                                // this size: 2717.95 / 4500 is about 0.604.
                                c->setNaturalSize(4500, 3000);
                                return c;
                            }});
        }
        auto barTimeline = std::make_shared<stage::Timeline>();
        barTimeline->objects.push_back(button("b_PreviousPage", 400, 200));
        barTimeline->objects.push_back(button("b_NextPage", 3900, 200));
        barTimeline->objects.push_back(button("B_Exit", 3900, 2600));
        barTimeline->objects.push_back(text("m_P", ""));
        addFitMarkers(*barTimeline, 1, 1);
        auto decoTimeline = std::make_shared<stage::Timeline>();
        decoTimeline->objects.push_back(marker("VioletRectangle", 0, 0, 1, 1));
        barTimeline->objects.push_back({"deco", 1, 1, [decoTimeline] {
                                            return std::make_shared<ViewModeDecoration>(decoTimeline,
                                                                                        "VioletRectangle", 0.1);
                                        }});
        objs.push_back({"NavigationBar", 1, 1, [barTimeline] {
                            auto bar = std::make_shared<NavigationBar>(barTimeline);
                            bar->setNaturalSize(4500, 3000);
                            return bar;
                        }});

        ShellEnvironment env;
        env.scheduler = &stageHolder->scheduler();
        env.display = &stageHolder->display();
        if (useFakeStore) env.stores = fakeStores;
        else env.stores = stores;
        // With another folder given here, dbFile() still names the file in the fixture's own
        // folder.
        env.dataFolder = dataFolder.empty() ? dir : dataFolder;
        env.platformFlag = edition.platform;
        env.exit = [this] { exited = true; };
        env.exitWithin = [this](std::chrono::milliseconds limit, const std::string&) { exitLimit = limit; };
        env.report = [this](const std::string& line) { reports.push_back(line); };
        root = std::make_shared<AppRoot>(rootTimeline, env);
        stageHolder->setRoot(root);
        // Guarded like any tick, so an exception in the first frame is counted and reported by
        // TearDown.
        stageHolder->scheduler().runGuarded([&] { root->enterFirstFrame(); });
    }

    stage::Stage& stage() { return *stageHolder; }
    // The one connection the root made, when the store is the fake.
    services::FakeStoreConnection& fakeConnection() { return *fakeStores->connections().at(0); }

    // The stored rows' Page values as "value:type" ("NULL" for NULL); nothing when
    // there is no table.
    std::optional<std::vector<std::string>> storedPages() const {
        // An integer 3 reads as "3:integer". Joining NULL to text gives NULL in SQL, so such a row
        // has no type part.
        return zv::testing::queryRows(dbFile(), "SELECT Page || ':' || typeof(Page) FROM PageState");
    }

    // Steps until `done` holds (or fails the test after a generous deadline).
    void pumpUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "timed out";
            // Waits at most 20 ms for an answer and then steps anyway, so frames go on even when
            // no answer comes.
            stage().scheduler().waitForEvents(std::chrono::milliseconds(20));
            stage().step();
        }
    }
    // Lets the store's answers in until every one owed, and those they led to, is in.
    void settle() {
        // With the fake store stores is null and counts as idle, so its scripted answers are not
        // waited for.
        zv::testing::stepUntilIdle(stage(), [this] { return !stores || stores->idle(); });
    }

    // 1, 2 or 3 for the spread page that plays, 0 when none does.
    int shownSpread() const {
        const char* spreads[] = {"page0_1_D", "page2_3_D", "page4_5_D"};
        for (int i = 0; i < 3; ++i) {
            auto p = root->page(spreads[i]);
            // The frame test finds a spread that has stopped: the third stands on frame 2 and no
            // longer plays. A spread resting on frame 1 does not count, and the first match in
            // book order wins.
            if (p->isPlaying() || p->currentFrame() > 1) return i + 1;
        }
        return 0;
    }

    void click(const char* name) {
        auto bar = root->placedAs<stage::Clip>("NavigationBar");
        auto b = bar->placedAs<stage::Button>(name);
        // Runs the handlers directly, with no pointer or hit test, so a hidden button can be
        // clicked too.
        stage().scheduler().runGuarded([&] { b->clickHandlers().runAll([](const auto& h) { h(); }); });
    }
};

}  // namespace zv::shell::testing
