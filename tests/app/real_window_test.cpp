// The book in a real X server (Xvfb), driven as a person would: xdotool moves the
// pointer and clicks, xwd takes the window's picture, xprop reads its icon, and in
// the desktop edition xclip reads the status line from the real clipboard. Where no
// X server can start the tests skip, saying so.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include "app/book_session.hpp"
#include "app/input_script.hpp"
#include "app/paths.hpp"
#include "app/run_loop.hpp"
#include "link/status_positions.hpp"
#include "render/image_frame.hpp"
#include "render/text_measurer.hpp"
#include "services/serial_worker.hpp"
#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Picture = std::vector<std::uint32_t>;  // 0xRRGGBB, row after row

constexpr int kWidth = 615, kHeight = 398;
constexpr const char* kTab = "page0_1_3_B";  // not the current tab: the menu shows the change

bool onPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command line; its output, or nothing when it fails.
std::optional<std::string> output(const std::string& commandLine, const fs::path& scratch) {
    const fs::path out = scratch / "output.txt";
    if (std::system((commandLine + " >'" + out.string() + "' 2>/dev/null </dev/null").c_str()) != 0)
        return std::nullopt;
    return zv::testing::readFile(out);
}

std::uint32_t bigEndian(const std::string& b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// An xwd dump of a 24-bit window (32 bits a pixel, red, green and blue masks as the
// usual visual has them); nothing for any other.
std::optional<Picture> readXwd(const std::string& b) {
    if (b.size() < 100) return std::nullopt;
    const std::uint32_t header = bigEndian(b, 0), width = bigEndian(b, 16), height = bigEndian(b, 20),
                        byteOrder = bigEndian(b, 28), bitsPerPixel = bigEndian(b, 44), bytesPerLine = bigEndian(b, 48),
                        colours = bigEndian(b, 76);
    const std::size_t data = header + std::size_t{colours} * 12;
    if (bitsPerPixel != 32 || bigEndian(b, 56) != 0xFF0000 || b.size() < data + std::size_t{bytesPerLine} * height)
        return std::nullopt;
    Picture out;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = data + std::size_t{y} * bytesPerLine + std::size_t{x} * 4;
            std::uint32_t p = bigEndian(b, at);
            if (byteOrder == 0) p = __builtin_bswap32(p);  // least significant byte first
            out.push_back(p & 0xFFFFFF);
        }
    return out;
}

Picture readPng(const fs::path& file) {
    Picture out;
    if (auto image = zv::render::ImageFrame::readPng(file.string()))
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x) out.push_back(image->pixel(x, y) & 0xFFFFFF);
    return out;
}

// The phone road headless, in this process, at the window's size: where the tab and
// the stop button are, and the pictures of the menu before and after, and of the
// question with its stop button on show.
struct Road {
    zv::stage::Point tab, stop;
    Picture menu, playing, back;
};

// Whether two pictures of the window agree around a point (the middle of a button).
bool sameAround(const Picture& a, const Picture& b, zv::stage::Point at) {
    constexpr int kReach = 3;
    if (a.size() != b.size() || a.size() != std::size_t{kWidth} * kHeight) return false;
    for (int y = static_cast<int>(at.y) - kReach; y <= static_cast<int>(at.y) + kReach; ++y)
        for (int x = static_cast<int>(at.x) - kReach; x <= static_cast<int>(at.x) + kReach; ++x) {
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
            const std::size_t i = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
            if (a[i] != b[i]) return false;
        }
    return true;
}

// On the desktop, where the transport buttons are hidden, only the opening menu.
Road headlessRoad(zv::app::Edition edition, const fs::path& scratch) {
    using namespace zv::app;
    Options options;
    options.headless = true;
    options.edition = edition;
    options.window = PixelSize{kWidth, kHeight};
    options.dataDir = (scratch / "headless-data").string();
    options.driveRoot = (scratch / "headless-drive").string();
    std::string error;
    options.contentDir = resolveContentDir(options, error);
    options.dataDir = resolveDataDir(options, error);
    EXPECT_EQ(error, "");
    const fs::path menu = scratch / "menu.png", playing = scratch / "playing.png", back = scratch / "back.png";
    const bool phone = edition == Edition::Phone;
    auto script = parseScript("at 20 screenshot " + menu.string() + "\n" +
                                  (phone ? "at 20 click " + std::string(kTab) + "\nat 60 screenshot " + playing.string() +
                                               "\nat 60 click b_Stop\nat 100 screenshot " + back.string() + "\n"
                                         : ""),
                              "road");
    EXPECT_TRUE(script.script) << script.error;
    zv::stage::Stage stage;
    stage.setTextMeasurer(std::make_shared<zv::render::TextMeasurer>());  // as main does
    auto session = BookSession::open(options, stage, error);
    EXPECT_TRUE(session) << error;
    Road road;
    if (!session || !script.script) return road;
    BookHooks book;
    book.start = [&] { session->start(); };
    RunLoop loop(options, stage, std::move(script.script), *options.window, std::move(book));
    HostHooks hooks;
    long tick = 0;
    hooks.seconds = [&] { return static_cast<double>(stage.scheduler().ticks()) / stage.scheduler().frameRate(); };
    hooks.beforeTick = [&] {
        zv::services::SerialWorker::waitUntilAllIdle(5s);
        ++tick;
        if (tick == 20) road.tab = clickPointOf(stage, kTab).value_or(zv::stage::Point{});
        if (tick == 60 && phone) road.stop = clickPointOf(stage, "b_Stop").value_or(zv::stage::Point{});
    };
    EXPECT_EQ(loop.run(hooks), 0);
    EXPECT_TRUE(session->finish(BookSession::kFinishLimit, error));
    road.menu = readPng(menu);
    if (phone) {
        road.playing = readPng(playing);
        road.back = readPng(back);
    }
    return road;
}

class RealWindow : public ::testing::Test {
protected:
    zv::testing::TempFolder folder;
    const fs::path& dir = folder.path();
    pid_t server = -1, book = -1;
    std::string window;

    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwd", "xclip", "xprop"}) {
            if (onPath(tool)) continue;
            // CI installs them (scripts/setup); a missing one there is a fault.
            if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") FAIL() << tool << " is missing";
            GTEST_SKIP() << tool << " is not installed (scripts/setup installs it): no real window here";
        }
        const fs::path number = dir / "display.txt";
        server = zv::testing::startChild({"/bin/sh", "-c",
                                          "exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset"},
                                         {.out = number, .err = dir / "xvfb.txt"});
        const auto end = Clock::now() + 20s;
        std::string text;
        while (Clock::now() < end && text.find('\n') == std::string::npos) {
            std::this_thread::sleep_for(10ms);
            text = zv::testing::readFile(number);
            if (server > 0 && ::waitpid(server, nullptr, WNOHANG) == server) server = -1;  // it gave up
        }
        if (text.find('\n') == std::string::npos)
            GTEST_SKIP() << "no X server can start here: " << zv::testing::readFile(dir / "xvfb.txt");
        ::setenv("DISPLAY", (":" + text.substr(0, text.find('\n'))).c_str(), 1);
    }
    void closeBook() {
        if (book <= 0) return;
        ::kill(book, SIGTERM);  // leaves as the window's close does
        auto end = zv::testing::waitForChild(book, 20s);
        EXPECT_TRUE(end && end->exited && end->status == 0) << zv::testing::readFile(dir / "book-err.txt");
        book = -1;
    }
    void TearDown() override {
        closeBook();
        if (server > 0) {
            ::kill(server, SIGTERM);
            zv::testing::waitForChild(server, 20s);
        }
    }

    // `sized`: at the tests' own window size, else at the book's default.
    void open(const std::string& edition, bool sized = true) {
        std::vector<std::string> args = {ZV_EXECUTABLE, "--edition", edition, "--log-failures", "--data-dir",
                                         (dir / "data").string(), "--drive-root", (dir / "drive").string()};
        if (sized) args.insert(args.end(), {"--window", std::to_string(kWidth) + "x" + std::to_string(kHeight)});
        book = zv::testing::startChild(args, {.err = dir / "book-err.txt"});
        ASSERT_GT(book, 0);
        auto id = output("timeout 20 xdotool search --sync --onlyvisible --name '^Zorvelan$'", dir);
        ASSERT_TRUE(id && !id->empty()) << "the book's window did not show";
        window = id->substr(0, id->find('\n'));
    }
    void click(zv::stage::Point p) {
        const std::string at = std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
        ASSERT_EQ(std::system(("xdotool mousemove --window " + window + " " + at + " click 1").c_str()), 0);
    }
    std::optional<Picture> shot() {
        auto dump = output("xwd -silent -id " + window, dir);
        return dump ? readXwd(*dump) : std::nullopt;
    }
    // Waits for the window's picture to be one that `wanted` accepts.
    bool showsWithin(std::chrono::seconds limit, const std::function<bool(const Picture&)>& wanted) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (auto p = shot(); p && wanted(*p)) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    bool shows(const Picture& expected) {
        return showsWithin(20s, [&](const Picture& p) { return p == expected; });
    }
    void expectNoFailure() {
        EXPECT_EQ(zv::testing::readFile(dir / "book-err.txt"), "");
    }
};

// Menu, a tab, the question playing, the stop button, the menu again: each step in
// the window's own pixels, the stable ones exactly the frames the book draws headless.
TEST_F(RealWindow, ThePhoneRoadThroughTheWindow) {
    const Road road = headlessRoad(zv::app::Edition::Phone, dir);
    ASSERT_EQ(road.menu.size(), std::size_t{kWidth} * kHeight);
    ASSERT_TRUE(road.menu != road.back) << "the menu after the road shows its new tab";
    open("phone");
    ASSERT_TRUE(shows(road.menu)) << "the window does not show the opening menu";
    // The task bar's picture of the book, and the name that ties it to its menu entry.
    auto icon = output("xprop -id " + window + " _NET_WM_ICON WM_CLASS", dir);
    ASSERT_TRUE(icon);
    EXPECT_NE(icon->find("Icon (64 x 64)"), std::string::npos) << "the window has no icon";
    EXPECT_NE(icon->find("WM_CLASS(STRING) = \"zorvelan\""), std::string::npos) << *icon;
    click(road.tab);
    std::optional<Picture> playing;
    ASSERT_TRUE(showsWithin(20s, [&](const Picture& p) {
        if (p == road.menu) return false;
        if (playing && p != *playing) return true;  // it moves: the question plays
        playing = p;
        return false;
    })) << "no question plays after the tab's click";
    // The stop button shows some ticks into the question; pressed before, it would be
    // a press on nothing, and pressed again after, a press on the menu.
    ASSERT_TRUE(sameAround(road.playing, road.playing, road.stop));
    ASSERT_FALSE(sameAround(road.menu, road.playing, road.stop)) << "the button's place tells nothing";
    ASSERT_TRUE(showsWithin(20s, [&](const Picture& p) { return sameAround(p, road.playing, road.stop); }))
        << "the question does not show its stop button";
    click(road.stop);
    EXPECT_TRUE(shows(road.back)) << "the stop button does not lead back to the menu";
    expectNoFailure();
}

// The status line on the real clipboard, read by another program while the book
// runs: the window's size, then the question a tab opened.
TEST_F(RealWindow, TheDesktopEditionsStatusLineIsOnTheClipboard) {
    const Road road = headlessRoad(zv::app::Edition::Desktop, dir);
    open("desktop");
    auto statusWhere = [&](const std::function<bool(const zv::link::StatusLine&)>& wanted) {
        const auto end = Clock::now() + 20s;
        while (Clock::now() < end) {
            if (auto text = output("timeout 5 xclip -selection clipboard -o", dir))
                if (auto line = zv::link::parseStatusLine(*text); line && wanted(*line)) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    };
    auto value = [](const zv::link::StatusLine& l, int position) { return l.values[position - 1]; };
    std::string menuPrompt;
    EXPECT_TRUE(statusWhere([&](const auto& l) {
        menuPrompt = l.prompt;
        return value(l, 9) == kWidth && value(l, 10) == kHeight && value(l, 3) == 1;  // the window, tab 1
    })) << "no status line of the menu on the clipboard";
    ASSERT_TRUE(shows(road.menu)) << "the window does not show the opening menu";
    click(road.tab);
    EXPECT_TRUE(statusWhere([&](const auto& l) { return value(l, 3) == 3 && l.prompt != menuPrompt; }))
        << "the clipboard does not show the question that tab 3 opened";
    expectNoFailure();
}

// Opened without --window on the server's 1280 by 1024 screen: the phone edition as a
// phone held sideways shows it, the desktop edition in the design's proportions.
TEST_F(RealWindow, EachEditionsDefaultWindowHasItsProportions) {
    for (const auto& [edition, ratio] : {std::pair{"phone", 16.0 / 9}, std::pair{"desktop", 2050.0 / 1325}}) {
        SCOPED_TRACE(edition);
        open(edition, false);
        auto geometry = output("xdotool getwindowgeometry --shell " + window, dir);
        ASSERT_TRUE(geometry) << "no geometry of the book's window";
        auto number = [&](const std::string& key) {
            auto at = geometry->find(key + "=");
            return at == std::string::npos ? 0.0 : std::stod(geometry->substr(at + key.size() + 1));
        };
        const double width = number("WIDTH"), height = number("HEIGHT");
        ASSERT_GT(height, 0);
        EXPECT_NEAR(width / height, ratio, 0.01) << width << "x" << height;
        EXPECT_NEAR(width, 0.85 * 1280, 2) << "as wide as fits";
        closeBook();
    }
}

}  // namespace
