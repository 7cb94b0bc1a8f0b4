// The desktop host over the link's test pages: which page it polls, how often, and
// as which copy.

#include "app/desktop_poll.hpp"

#include <gtest/gtest.h>

#include "link/link_fixture.hpp"

namespace zv::app {
namespace {

using link::testing::LinkFixture;

class DesktopHost : public LinkFixture {
protected:
    std::unique_ptr<DesktopPoll> host;

    void TearDown() override {
        host.reset();
        LinkFixture::TearDown();
    }
    void hostBook(DesktopPoll::Settings settings, std::map<std::string, std::string> fields = {}) {
        host.reset();
        auto spec = desktop(std::move(fields));
        spec.menu.settings["MobileV"] = "0";
        rebuild(spec);
        host = std::make_unique<DesktopPoll>(stage().scheduler(), root, linkServices(), settings);
    }
    // Status lines written so far.
    std::size_t lines() const {
        std::size_t n = 0;
        for (auto& c : clipboard.calls()) n += c.kind == services::RecordingClipboard::Call::Kind::SetText;
        return n;
    }
};

TEST_F(DesktopHost, HeadlessItCountsTicksAtTheFrameRate) {
    struct Case {
        int periodMs;
        double fps;
        std::size_t lines;  // in 30 ticks
    };
    const Case cases[] = {{100, 30, 10}, {1000, 30, 1}, {10, 30, 30}, {50, 30, 15}, {100, 12, 30}, {1, 30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.periodMs << " ms at " << c.fps);
        clipboard = {};
        hostBook({c.periodMs, true, false});
        stage().scheduler().setFrameRate(c.fps);
        start(page());
        run([&] { page().stop(); });
        step(30);
        EXPECT_EQ(host->polls(), static_cast<long>(c.lines));
        EXPECT_EQ(lines(), c.lines - 1);  // the last one is handled before the next tick
    }
}

TEST_F(DesktopHost, PollsThePageOnShowAndNothingWhenNoneIs) {
    hostBook({100, true, false});
    step(9);
    EXPECT_EQ(lines(), 0u);  // no page started yet
    start(menu());
    EXPECT_EQ(DesktopPoll::pageOnShow(*root), &menu());
    step(3);
    ASSERT_EQ(lines(), 1u);
    EXPECT_TRUE(clipboardText().ends_with("[\u0633\u0644\u0627\u0645 ] "));
    // A tab click plays the question and sends the menu back to its first frame.
    run([&] {
        menu().gotoAndStop(1);
        page().play();
    });
    EXPECT_EQ(DesktopPoll::pageOnShow(*root), nullptr);
    step(7);
    EXPECT_EQ(DesktopPoll::pageOnShow(*root), &page());
    EXPECT_TRUE(clipboardText().ends_with("[" + page().prompt + "] "));
}

TEST_F(DesktopHost, TheRightCopyIsPolledWithLeftZero) {
    hostBook({100, true, true}, {{"m_Type", "L"}});
    commandFile(link::testing::record({{15, "0"}}));  // device view: the right copy of an L page is held
    start(page());
    EXPECT_EQ(page().Left, 1);
    step(4);
    EXPECT_EQ(page().Left, 0);
    EXPECT_EQ(page().fieldText("m_Left"), "0");
    EXPECT_EQ(page().fieldText("StopSoundV"), "1");
    EXPECT_EQ(lines(), 0u);  // a held page writes no line
}

TEST_F(DesktopHost, StopsPollingWhenItGoes) {
    hostBook({100, true, false});
    start(page());
    step(2);
    host.reset();
    step(6);
    EXPECT_EQ(lines(), 0u);
}

}  // namespace
}  // namespace zv::app
