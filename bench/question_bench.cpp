// Questions on a phone at the design size, in the tree that the book shows: the
// book session's root with the navigation bar and the logo, the questions started
// by a click on their tab as a reader starts them. Every frame is timed with the
// tick that precedes it (the logic and the drawing, as the headless host runs
// them), and the floor of any frame, clearing and copying a buffer of that size, is
// timed right after each one; "x_floor" counters are multiples of it.
//
// - BM_QuestionOneBusiestFrame: the frame of question 1 whose page draws the most
//   objects, drawn again and again (drawing only, the stage standing still).
// - BM_QuestionOnePlayedWhole: question 1 from its tab to its end, each play on a
//   new session, text measurer and renderer (so that each sentence's text is laid
//   out afresh). The first play also meets the process's cold font and glyph
//   caches: its worst frame is "x_floor_cold_worst". Over the other plays, per
//   frame the median of its ratio to the floor beside it, then the worst frame
//   ("x_floor_worst"), the worst first frame of a new sentence ("x_floor_new_text")
//   and the median frame.
// - BM_QuestionTenWholeWithRendering: question 10 (its variant that plays every
//   frame) played whole, as a multiple of real time at the book's frame rate (the
//   counter "x_real_time"; the goal is above 10).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/book_session.hpp"
#include "app/script_runner.hpp"
#include "frame_floor.hpp"
#include "player/question_player.hpp"
#include "render/draw_list.hpp"
#include "render/image_frame.hpp"
#include "render/renderer.hpp"
#include "render/text_measurer.hpp"
#include "services/serial_worker.hpp"
#include "stage/stage.hpp"
#include "stage/text_field.hpp"

namespace {

using namespace zv;

struct Tab {
    const char* page;  // the question's page
    const char* menu;
    const char* tab;
    bool secondSpread;
};
constexpr Tab kQuestionOne{"page0_1_1_M", "page0_1_D", "page0_1_1_B", false};
constexpr Tab kQuestionTenEveryFrame{"page2_3_5_M", "page2_3_D", "page2_3_11_B", true};

// One run of the book as zorvelan --headless makes it, with a private data folder.
class BookRun {
public:
    BookRun() {
        std::string folder = (std::filesystem::temp_directory_path() / "zv-bench-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("no temporary folder");
        dataDir_ = folder;
        app::Options options;
        options.headless = true;
        const char* assets = std::getenv("ZV_ASSETS");
        options.contentDir = assets ? assets : ZV_BENCH_ASSETS;
        options.dataDir = dataDir_;
        stage_.setTextMeasurer(std::make_shared<render::TextMeasurer>());  // as main does
        stage::DisplayInfo& d = stage_.display();
        d.displaySize = d.screenResolution = d.fullScreenSize = {bench::kDesignWidth, bench::kDesignHeight};
        std::string error;
        session_ = app::BookSession::open(options, stage_, error);
        if (!session_) throw std::runtime_error(error);
        session_->start();
        for (int i = 0; i < 10; ++i) tick();  // the store's answer, then the opening spread
    }
    ~BookRun() {
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    BookRun(const BookRun&) = delete;
    BookRun& operator=(const BookRun&) = delete;

    stage::Stage& stage() { return stage_; }
    stage::Clip& root() { return *std::static_pointer_cast<stage::Clip>(stage_.root()); }

    // As the headless host does: the answers owed first, so that runs are alike.
    void tick() {
        services::SerialWorker::waitUntilAllIdle(std::chrono::seconds(5));
        stage_.step();
    }

    // A click as an input script's `click NAME` makes it.
    void click(const std::string& name) {
        std::optional<stage::Point> p = app::clickPointOf(stage_, name);
        if (!p) throw std::runtime_error("nothing named " + name + " is on show");
        stage_.pointerMove(p->x, p->y);
        stage_.pointerDown(p->x, p->y);
        stage_.pointerUp(p->x, p->y);
    }

    // Opens the tab's spread and clicks the tab: the question starts on the next tick.
    player::QuestionPlayer& startQuestion(const Tab& t) {
        auto menu = root().placedAs<stage::Clip>(t.menu);
        auto onShow = [&] { return menu && menu->visible() && menu->currentFrame() >= 2; };
        if (t.secondSpread && !onShow()) {
            click("b_NextPage");
            for (int i = 0; i < 30; ++i) tick();
        }
        if (!onShow()) throw std::runtime_error(std::string("the menu ") + t.menu + " is not on show");
        click(t.tab);
        question_ = root().placedAs<player::QuestionPlayer>(t.page).get();
        if (!question_) throw std::runtime_error(std::string("no page ") + t.page);
        return *question_;
    }
    // Until the track's end hands the page back to its menu.
    bool playing() const { return question_ && question_->M_TrigerStop == 0; }

    std::size_t failures() { return stage_.scheduler().failures(); }

private:
    std::string dataDir_;
    stage::Stage stage_;  // outlives the session
    std::unique_ptr<app::BookSession> session_;
    player::QuestionPlayer* question_ = nullptr;
};

void drawFrame(render::Renderer& renderer, render::ImageFrame& image, stage::Stage& stage, double seconds) {
    renderer.renderStage(image, stage, seconds);
    benchmark::DoNotOptimize(image.data());
    stage.markDrawn();
}

double renderClock(stage::Stage& stage) {
    return static_cast<double>(stage.scheduler().ticks()) / stage.scheduler().frameRate();
}

// Texts drawn now that were not drawn before in this play.
bool showsNewText(const stage::DisplayObject& root, std::set<std::string>& seen) {
    bool fresh = false;
    for (const render::DrawnObject& d : render::recordDrawing(root))
        if (auto* text = dynamic_cast<const stage::TextField*>(d.object); text && !text->text().empty())
            fresh = seen.insert(text->text()).second || fresh;
    return fresh;
}

void BM_QuestionOneBusiestFrame(benchmark::State& state) {
    BookRun book;
    int busiest = 0;
    std::size_t most = 0;
    {
        player::QuestionPlayer& q = book.startQuestion(kQuestionOne);
        for (book.tick(); book.playing(); book.tick()) {
            std::size_t drawn = render::recordDrawing(q).size();
            if (drawn > most) {
                most = drawn;
                busiest = q.currentFrame();
            }
        }
    }
    for (int i = 0; i < 5; ++i) book.tick();  // back on the menu
    player::QuestionPlayer& q = book.startQuestion(kQuestionOne);
    do book.tick();
    while (book.playing() && q.currentFrame() < busiest);
    book.stage().scheduler().runGuarded([&] { q.stop(); });
    book.tick();  // the drawings settle in their places

    render::ImageFrame image(bench::kDesignWidth, bench::kDesignHeight);
    render::Renderer renderer;
    drawFrame(renderer, image, book.stage(), 0);  // warm the font and picture caches
    // To see what is measured: ZV_BENCH_QUESTION_PNG=frame.png
    if (const char* png = std::getenv("ZV_BENCH_QUESTION_PNG")) image.writePng(png);
    bench::FloorRatio ratio;
    for (auto _ : state) {
        const auto start = bench::Clock::now();
        drawFrame(renderer, image, book.stage(), 0);
        const double seconds = bench::secondsSince(start);
        state.SetIterationTime(seconds);
        ratio.add(seconds);
    }
    if (book.failures() != 0) state.SkipWithError("the boundary caught failures");
    state.counters["frame"] = q.currentFrame();
    state.counters["objects"] = static_cast<double>(most);
    state.counters["x_floor"] = ratio.ratio();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// One iteration is one play of question 1 on a new session and renderer.
void BM_QuestionOnePlayedWhole(benchmark::State& state) {
    std::vector<std::vector<double>> ratios;  // [frame][play]
    std::vector<bool> newText;                // by frame, from the first play
    bench::FloorRatio all;
    bool failed = false;
    int plays = 0;
    for (auto _ : state) {
        BookRun book;
        render::ImageFrame image(bench::kDesignWidth, bench::kDesignHeight);
        render::Renderer renderer;
        drawFrame(renderer, image, book.stage(), renderClock(book.stage()));  // the spread before the click
        std::set<std::string> seen;
        showsNewText(book.root(), seen);
        book.startQuestion(kQuestionOne);
        double played = 0;
        std::size_t frame = 0;
        do {
            // Only the frames that the host draws: a tick that changes nothing shows nothing.
            const auto start = bench::Clock::now();
            book.tick();
            const bool draws = book.stage().needsDrawing() || renderer.drewMovingContent();
            if (draws) drawFrame(renderer, image, book.stage(), renderClock(book.stage()));
            const double seconds = bench::secondsSince(start);
            played += seconds;
            if (!draws) continue;
            const double r = all.add(seconds);
            if (frame == ratios.size()) ratios.emplace_back();
            if (frame == newText.size()) newText.push_back(showsNewText(book.root(), seen));
            ratios[frame].push_back(r);
            ++frame;
        } while (book.playing());
        state.SetIterationTime(played);
        failed = failed || book.failures() != 0;
        ++plays;
    }
    if (failed) state.SkipWithError("the boundary caught failures");
    double worst = 0, worstNewText = 0, coldWorst = 0;
    std::vector<double> medians;
    for (std::size_t f = 0; f < ratios.size(); ++f) {
        // Frames that a play did not reach (a play cut short) are left out.
        if (ratios[f].size() != static_cast<std::size_t>(plays) || plays < 2) continue;
        coldWorst = std::max(coldWorst, ratios[f][0]);
        double m = median({ratios[f].begin() + 1, ratios[f].end()});
        medians.push_back(m);
        worst = std::max(worst, m);
        if (newText[f]) worstNewText = std::max(worstNewText, m);
    }
    state.counters["frames"] = static_cast<double>(medians.size());
    state.counters["new_texts"] = static_cast<double>(std::count(newText.begin(), newText.end(), true));
    state.counters["x_floor"] = all.ratio();
    state.counters["x_floor_median"] = median(medians);
    state.counters["x_floor_worst"] = worst;
    state.counters["x_floor_new_text"] = worstNewText;
    state.counters["x_floor_cold_worst"] = coldWorst;
}

// One iteration plays question 10 from its tab until the track's end hands the
// page back to its menu, drawing as the headless host does.
void BM_QuestionTenWholeWithRendering(benchmark::State& state) {
    BookRun book;
    render::ImageFrame image(bench::kDesignWidth, bench::kDesignHeight);
    render::Renderer renderer;
    drawFrame(renderer, image, book.stage(), 0);  // warm the font and picture caches
    double ticks = 0, drawn = 0, seconds = 0;
    for (auto _ : state) {
        book.startQuestion(kQuestionTenEveryFrame);
        const auto start = bench::Clock::now();
        do {
            book.tick();
            ++ticks;
            if (book.stage().needsDrawing() || renderer.drewMovingContent()) {
                drawFrame(renderer, image, book.stage(), renderClock(book.stage()));
                ++drawn;
            }
        } while (book.playing());
        seconds += bench::secondsSince(start);
        for (int i = 0; i < 5; ++i) book.tick();  // back on the menu
    }
    if (book.failures() != 0) state.SkipWithError("the boundary caught failures");
    state.counters["ticks"] = ticks / static_cast<double>(state.iterations());
    state.counters["drawn"] = drawn / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = ticks / book.stage().scheduler().frameRate() / seconds;
}

BENCHMARK(BM_QuestionOneBusiestFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuestionOnePlayedWhole)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(8);
BENCHMARK(BM_QuestionTenWholeWithRendering)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
