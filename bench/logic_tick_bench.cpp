// The logic of one display tick of the whole shipped book (steps 1 to 4: routines
// snapshot, clips advanced, frame scripts, per-frame routines; no rendering), as the
// app builds it, on a phone screen. Budget: 1/300 of a 60 Hz frame, about 55 us.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/book_classes.hpp"
#include "content/book_pages.hpp"
#include "content/book_rules.hpp"
#include "player/question_player.hpp"
#include "stage/stage.hpp"

namespace {

using namespace zv;

class Book {
public:
    Book() {
        const char* assets = std::getenv("ZV_ASSETS");
        book_ = content::loadCheckedBook(assets ? assets : ZV_BENCH_ASSETS, "phone");
        stage_.setDesignSize(book_.designSize());
        auto& d = stage_.display();
        d.displaySize = d.screenResolution = d.fullScreenSize = {2340, 1080};
        shell::ShellEnvironment env;  // no store: the book opens on its first spread at once
        env.scheduler = &stage_.scheduler();
        env.display = &stage_.display();
        player::PageEnvironment pages;
        const book::ArtLibrary* art = &book_.art();
        pages.art = [art](const std::string& symbol) -> stage::ObjectPtr { return art->create(symbol); };
        book_.setClipFactory(app::bookClasses(env, book_.rootSymbol(), content::bookPageClasses(), pages));
        root_ = book_.makeRoot();
        stage_.setRoot(root_);
        stage_.scheduler().runGuarded([&] { root_->enterFirstFrame(); });
        stage_.step();
    }
    ~Book() { stage_.setRoot(nullptr); }

    stage::Clip& root() { return *root_; }
    void tick() { stage_.scheduler().tick(*root_); }
    std::size_t failures() { return stage_.scheduler().failures(); }

    // A click on a tab of the menu on show, as the pointer brings it.
    void clickTab(const std::string& menu, const std::string& tab) {
        auto page = root_->placedAs<stage::Clip>(menu);
        stage::ObjectPtr b = page->placed(tab);
        stage::Rect r = b->concatenatedMatrix().apply(b->localBounds());
        stage::Point p = stage_.transform().toWindow({r.x + r.width / 2, r.y + r.height / 2});
        stage_.pointerDown(p.x, p.y);
        stage_.pointerUp(p.x, p.y);
        stage_.step();
    }

private:
    stage::Stage stage_;
    book::Book book_;
    stage::ClipPtr root_;
};

void BM_LogicTickWithAQuestionPlaying(benchmark::State& state) {
    Book book;
    auto question = book.root().placedAs<player::QuestionPlayer>("page0_1_3_M");
    auto play = [&] {
        book.clickTab("page0_1_D", "page0_1_3_B");  // question 3, variant 0: its whole timeline
        book.tick();
    };
    play();
    if (!question->startedSinceReset()) state.SkipWithError("the tab did not start its question");
    std::int64_t plays = 1;
    for (auto _ : state) {
        if (question->M_TrigerStop != 0) {
            // Back on the menu after the question's last sentence: play it again.
            state.PauseTiming();
            book.tick();
            play();
            ++plays;
            state.ResumeTiming();
        }
        book.tick();
    }
    state.counters["plays"] = static_cast<double>(plays);
    if (book.failures() != 0) state.SkipWithError("the boundary caught failures");
}

void BM_LogicTickWithAMenuOnShow(benchmark::State& state) {
    Book book;
    for (auto _ : state) book.tick();
    if (book.failures() != 0) state.SkipWithError("the boundary caught failures");
}

BENCHMARK(BM_LogicTickWithAQuestionPlaying)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicTickWithAMenuOnShow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
