// Questions on a phone at the design size: question 1 on the frame of its explanation
// that draws the most, as a multiple of clearing and copying one frame buffer of that
// size in the same run (the counter "x_clear_copy"); question 10, the longest, played
// whole with a frame drawn on every tick that changes the stage, as a multiple of
// real time at 30 frames a second (the counter "x_real_time"; the goal is above 10).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/book_rules.hpp"
#include "content/question_page.hpp"
#include "frame_floor.hpp"
#include "player/question_player.hpp"
#include "render/draw_list.hpp"
#include "render/image_frame.hpp"
#include "render/renderer.hpp"
#include "shell/app_root.hpp"
#include "stage/stage.hpp"

namespace {

using namespace zv;

struct Book {
    stage::Stage stage;
    book::Book book;
    std::shared_ptr<shell::AppRoot> root;
    player::QuestionPlayer* question = nullptr;

    explicit Book(int q) {
        const std::string page(content::questionScript(q).frames.page);
        const char* assets = std::getenv("ZV_ASSETS");
        book = content::loadCheckedBook(assets ? assets : ZV_BENCH_ASSETS, "phone");
        stage.setDesignSize(book.designSize());
        stage.display().backgroundColor = book.background();
        stage.display().displaySize = {bench::kDesignWidth, bench::kDesignHeight};
        stage.display().screenResolution = {bench::kDesignWidth, bench::kDesignHeight};
        stage.display().fullScreenSize = {bench::kDesignWidth, bench::kDesignHeight};
        shell::ShellEnvironment env;  // no store: the book runs storeless
        env.scheduler = &stage.scheduler();
        env.display = &stage.display();
        player::PageEnvironment pages;
        const book::ArtLibrary* art = &book.art();
        pages.art = [art](const std::string& symbol) -> stage::ObjectPtr { return art->create(symbol); };
        const std::string rootSymbol = book.rootSymbol();
        book.setClipFactory([=](const book::ClipRequest& r) -> stage::ClipPtr {
            if (r.symbol == rootSymbol) return std::make_shared<shell::AppRoot>(r.timeline, env);
            if (r.instance == page) return std::make_shared<content::QuestionPage>(r.timeline, pages, q);
            return nullptr;
        });
        root = std::static_pointer_cast<shell::AppRoot>(book.makeRoot());
        stage.setRoot(root);
        stage.scheduler().runGuarded([&] { root->enterFirstFrame(); });
        question = root->placedAs<player::QuestionPlayer>(page).get();
    }

    // As the tab click does: the pages reset and the question played from its start.
    void playQuestion() {
        stage.scheduler().runGuarded([&] {
            root->StopAll();
            question->gotoAndPlay(2);
        });
    }

    // The frame of the question that puts the most objects in the renderer's walk.
    int busiestFrame() {
        playQuestion();
        int busiest = 3;
        std::size_t most = 0;
        // Until the track's end hands the page back to its menu.
        for (int tick = 0; tick < question->totalFrames() && question->M_TrigerStop == 0; ++tick) {
            stage.step();
            std::size_t drawn = render::recordDrawing(*root).size();
            if (drawn > most) {
                most = drawn;
                busiest = question->currentFrame();
            }
        }
        return busiest;
    }

    void standOn(int frame) {
        playQuestion();
        while (question->currentFrame() < frame) stage.step();
        stage.scheduler().runGuarded([&] { question->stop(); });
        stage.step();  // the drawings settle in their places
    }
};

void BM_QuestionOneBusiestFrame(benchmark::State& state) {
    Book b(1);
    const int frame = b.busiestFrame();
    b.standOn(frame);
    render::ImageFrame image(bench::kDesignWidth, bench::kDesignHeight);
    render::Renderer renderer;
    renderer.renderStage(image.context(), b.stage, 0);  // warm the font and picture caches
    // To see what is measured: ZV_BENCH_QUESTION_PNG=frame.png
    if (const char* png = std::getenv("ZV_BENCH_QUESTION_PNG")) image.writePng(png);

    bench::FrameFloor floor;
    const double floorSeconds = floor.meanSeconds(50);
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        renderer.renderStage(image.context(), b.stage, 0);
        cairo_surface_flush(image.surface());
        benchmark::DoNotOptimize(cairo_image_surface_get_data(image.surface()));
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["frame"] = frame;
    state.counters["x_clear_copy"] = total / static_cast<double>(state.iterations()) / floorSeconds;
}

// One iteration plays question 10 (variant 0: every frame) from its start until the
// track's end hands the page back to its menu, drawing as the headless host does.
void BM_QuestionTenWholeWithRendering(benchmark::State& state) {
    Book b(10);
    render::ImageFrame image(bench::kDesignWidth, bench::kDesignHeight);
    render::Renderer renderer;
    renderer.renderStage(image.context(), b.stage, 0);  // warm the font and picture caches
    double ticks = 0, drawn = 0, seconds = 0;
    for (auto _ : state) {
        b.playQuestion();
        auto start = std::chrono::steady_clock::now();
        while (b.question->M_TrigerStop == 0) {
            b.stage.step();
            ++ticks;
            if (b.stage.needsDrawing() || renderer.drewMovingContent()) {
                renderer.renderStage(image.context(), b.stage, ticks / b.stage.scheduler().frameRate());
                cairo_surface_flush(image.surface());
                b.stage.markDrawn();
                ++drawn;
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (b.stage.scheduler().failures() != 0) state.SkipWithError("the boundary caught failures");
    state.counters["ticks"] = ticks / static_cast<double>(state.iterations());
    state.counters["drawn"] = drawn / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = ticks / b.stage.scheduler().frameRate() / seconds;
}

BENCHMARK(BM_QuestionOneBusiestFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuestionTenWholeWithRendering)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
