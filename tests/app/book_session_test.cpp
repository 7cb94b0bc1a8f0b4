// The shipped book started the way zorvelan starts it, with the real services.

#include "app/book_session.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <fstream>
#include <iterator>

#include "app/script_runner.hpp"
#include "content/tab_tables.hpp"
#include "player/question_player.hpp"
#include "stage/key_codes.hpp"
#include "stage/text_field.hpp"
#include "services/serial_worker.hpp"
#include "shell/app_root.hpp"
#include "support/store_file.hpp"
#include "support/temp_folder.hpp"

namespace zv::app {
namespace {

namespace fs = std::filesystem;

using zv::testing::storedPage;

class BookRun : public ::testing::Test {
protected:
    zv::testing::TempFolder folder;
    const fs::path& dir = folder.path();
    Options options;
    std::unique_ptr<stage::Stage> stage;
    std::unique_ptr<BookSession> session;
    std::size_t expectedFailures = 0;  // that the boundary catches: a run of the book expects none

    void SetUp() override {
        fs::create_directories(dir / "data");
        options.headless = true;
        options.dataDir = (dir / "data").string();
        options.driveRoot = (dir / "drive").string();
        options.contentDir = std::getenv("ZV_ASSETS");
    }
    void TearDown() override { stop(); }

    void start() {
        stage = std::make_unique<stage::Stage>();
        stage->display().displaySize = {1230, 795};
        std::string error;
        session = BookSession::open(options, *stage, error);
        ASSERT_TRUE(session) << error;
        session->start();
    }
    void stop() {
        if (stage) {
            const auto& last = stage->scheduler().lastFailure();
            EXPECT_EQ(stage->scheduler().failures(), expectedFailures)
                << "caught in " << last.routine << ": " << last.message;
        }
        session.reset();
        stage.reset();
    }
    // Ticks as the headless host does: background answers arrive before each tick.
    void ticks(int n) {
        for (int i = 0; i < n && !stage->scheduler().exitRequested(); ++i) {
            services::SerialWorker::waitUntilAllIdle(std::chrono::seconds(5));
            stage->step();
        }
    }
    // As the headless host does: answers owed come before the input.
    void click(const std::string& name) {
        services::SerialWorker::waitUntilAllIdle(std::chrono::seconds(5));
        auto p = clickPointOf(*stage, name);
        ASSERT_TRUE(p) << name << " is not on the stage";
        stage->pointerMove(p->x, p->y);
        stage->pointerDown(p->x, p->y);
        stage->pointerUp(p->x, p->y);
    }
    shell::AppRoot& root() { return dynamic_cast<shell::AppRoot&>(*stage->root()); }
    bool shown(const char* page) {
        auto p = root().page(page);
        return p->isPlaying() || p->currentFrame() > 1;
    }
};

TEST_F(BookRun, KeepsTheSpreadAcrossStarts) {
    start();
    ticks(10);
    EXPECT_EQ(root().field("m_Page")->text(), "1");
    EXPECT_TRUE(shown("page0_1_D"));
    EXPECT_EQ(storedPage(dir / "data" / "ZorvelanDB.db"), "1");

    click("b_NextPage");
    ticks(3);
    EXPECT_EQ(root().field("m_Page")->text(), "2");
    // The bar's number is drawn in Persian shapes and still reads as code wrote it.
    auto number = root().placedAs<stage::Clip>("NavigationBar")->placedAs<stage::TextField>("m_P");
    EXPECT_EQ(number->text(), "2");
    EXPECT_EQ(number->format().digits, stage::DigitShapes::Persian);
    click("B_Exit");
    ticks(10);
    EXPECT_TRUE(stage->scheduler().exitRequested());
    stop();
    EXPECT_EQ(storedPage(dir / "data" / "ZorvelanDB.db"), "2");

    start();
    ticks(10);
    EXPECT_EQ(root().field("m_Page")->text(), "2");
    EXPECT_TRUE(shown("page2_3_D"));
    EXPECT_FALSE(shown("page0_1_D"));
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Menu, tab, the question to its end or to b_Stop, the menu again: as a learner on a
// phone goes, with nothing stored on the way.
TEST_F(BookRun, APhoneGoesFromTheMenuThroughAQuestionBackToTheMenu) {
    start();
    ticks(10);
    const fs::path db = dir / "data" / "ZorvelanDB.db";
    const std::string stored = bytesOf(db);
    auto bar = root().placedAs<stage::Clip>("NavigationBar");
    auto menu = root().page("page0_1_D");
    ASSERT_EQ(menu->currentFrame(), 2);

    struct Road {
        const char* tab;
        const char* page;
        int stopAfter;  // ticks before b_Stop; 0: to the end of the track
    };
    for (const Road& road : {Road{"page0_1_1_B", "page0_1_1_M", 0}, Road{"page0_1_4_B", "page0_1_3_M", 150}}) {
        SCOPED_TRACE(road.tab);
        click(road.tab);
        ticks(3);
        auto question = std::dynamic_pointer_cast<player::QuestionPlayer>(root().page(road.page));
        ASSERT_TRUE(question);
        EXPECT_EQ(menu->currentFrame(), 1);
        EXPECT_TRUE(question->isPlaying());
        EXPECT_FALSE(bar->placed("b_NextPage")->visible()) << "the bar's buttons hide while it plays";
        if (road.stopAfter > 0) {
            ticks(road.stopAfter);
            ASSERT_EQ(question->M_TrigerStop, 0);
            click("b_Stop");
            ticks(1);
        } else {
            int played = 0;
            for (; played < 2000 && question->M_TrigerStop == 0; ++played) ticks(1);
            // It ends with its last sentence, before its closing frames.
            EXPECT_LT(played, question->I_TotalFrames);
        }
        EXPECT_EQ(question->M_TrigerStop, 1);
        EXPECT_EQ(question->currentFrame(), 1);
        ticks(2);
        EXPECT_EQ(menu->currentFrame(), 2);
        EXPECT_TRUE(bar->placed("b_NextPage")->visible());
        EXPECT_EQ(root().field("m_Page")->text(), "1");
    }
    EXPECT_EQ(root().field("m_TabNum")->text(), "4") << "the menu came back on the tab that was played";
    EXPECT_EQ(stage->scheduler().failures(), 0u);
    EXPECT_EQ(bytesOf(db), stored) << "the store is left as it was";
    EXPECT_EQ(storedPage(db), "1");
}

// Every tab of both spreads, on a phone, played through to its end: the spread's menu
// comes back on that tab, and the boundary catches nothing on the way.
TEST_F(BookRun, EveryTabPlaysToItsEndAndBackToItsMenu) {
    start();
    ticks(10);
    const auto& spreads = content::spreadMenus();
    for (const content::SpreadMenu* spread : spreads) {
        if (spread != spreads.front()) {
            click("b_NextPage");
            ticks(3);
        }
        auto menu = root().page(spread->page);
        ASSERT_EQ(menu->currentFrame(), 2) << spread->page;
        for (const content::Tab& tab : spread->tabs) {
            SCOPED_TRACE(tab.button);
            click(std::string(tab.button));
            ticks(1);
            auto question = std::dynamic_pointer_cast<player::QuestionPlayer>(root().page(tab.page));
            ASSERT_TRUE(question && question->isPlaying());
            ASSERT_EQ(menu->currentFrame(), 1);
            // Its track, its closing frames and the menu's own set-up, with room to spare.
            const int limit = question->totalFrames() + 30;
            int played = 0;
            for (; played < limit && menu->currentFrame() != 2; ++played) ticks(1);
            EXPECT_LT(played, limit) << tab.page << " did not come back to " << spread->page;
            EXPECT_FALSE(question->isPlaying());
            EXPECT_EQ(question->M_TrigerStop, 1) << "it ended with its last sentence";
            EXPECT_EQ(root().field("m_TabNum")->text(), std::to_string(tab.tab));
            const auto& last = stage->scheduler().lastFailure();
            ASSERT_EQ(stage->scheduler().failures(), 0u) << "caught in " << last.routine << ": " << last.message;
        }
    }
}

TEST_F(BookRun, BothEditionsStartAndPlayATabWithNoFailureCaught) {
    for (Edition edition : {Edition::Phone, Edition::Desktop}) {
        SCOPED_TRACE(editionName(edition));
        options.edition = edition;
        start();
        ticks(10);
        EXPECT_EQ(root().page("page0_1_D")->currentFrame(), 2);
        click("page0_1_9_B");
        ticks(30);
        stage->keyDown(stage::keys::Right);
        stage->keyDown(stage::keys::Down);
        ticks(10);
        EXPECT_EQ(stage->scheduler().failures(), 0u);
        stop();
    }
}

// The session goes in one order: the root leaves the stage, then the services go.
// A root that someone still holds reaches none of them afterwards.
TEST_F(BookRun, ARootKeptPastItsSessionReachesNoService) {
    start();
    ticks(10);
    auto kept = std::dynamic_pointer_cast<shell::AppRoot>(stage->root());
    ASSERT_TRUE(kept);
    session.reset();
    EXPECT_EQ(stage->root(), nullptr);
    stage->scheduler().runGuarded([&] { kept->MainExitF(); });  // its write fails: the store has closed
    stage->scheduler().processEvents();
    EXPECT_FALSE(stage->scheduler().exitRequested()) << "the exit went with the session";
    EXPECT_EQ(stage->scheduler().failures(), 0u);
}

TEST_F(BookRun, EachCaughtFailureCanBeWrittenOut) {
    start();
    std::ostringstream out;
    logFailures(stage->scheduler(), out);
    stage->scheduler().runGuarded([] { throw std::runtime_error("no object 'x' is placed"); }, "the test's routine");
    expectedFailures = 1;
    EXPECT_EQ(out.str(), "zorvelan: failure in the test's routine: no object 'x' is placed\n");
}

TEST_F(BookRun, DesktopEditionStartsToo) {
    options.edition = Edition::Desktop;
    start();
    ticks(5);
    EXPECT_EQ(root().field("m_Mobile")->text(), "0");
    EXPECT_EQ(root().field("m_Page")->text(), "1");
    EXPECT_EQ(stage->display().playerKind, "External");
}

TEST_F(BookRun, APhoneNamesNoPlayer) {
    start();
    EXPECT_EQ(stage->display().playerKind, "");
}

TEST_F(BookRun, TheDisplayTakesTheBooksDesignAreaAndPageColour) {
    start();
    EXPECT_EQ(stage->designSize().width, 2050);
    EXPECT_EQ(stage->designSize().height, 1325);
    EXPECT_EQ(stage->display().backgroundColor, 0x15263Fu);
    EXPECT_NEAR(stage->transform().scale, 795.0 / 1325, 1e-9);  // the window is 1230 by 795
}

}  // namespace
}  // namespace zv::app
