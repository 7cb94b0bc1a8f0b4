// Frames of the book at the design size, against the floor of any frame: clearing
// a buffer of that size and copying it out. Each frame also reports `x_floor`, its
// time as a multiple of that floor, one measured right after each frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "frame_floor.hpp"
#include "render/image_frame.hpp"
#include "render/renderer.hpp"
#include "render/svg_measure.hpp"
#include "book/art_library.hpp"
#include "stage/graphics.hpp"
#include "stage/stage.hpp"
#include "stage/text_field.hpp"

namespace {

using namespace zv;
using namespace zv::stage;
using namespace zv::book;

constexpr int kWidth = bench::kDesignWidth, kHeight = bench::kDesignHeight;

// Returns the curves.
std::vector<std::shared_ptr<Shape>> buildFrame(Stage& stage, bool glowingCurves) {
    auto root = std::make_shared<Container>();
    std::vector<std::shared_ptr<Shape>> curves;
    for (int i = 0; i < 20; ++i) {
        auto curve = std::make_shared<Shape>();
        double y = 80 + i * 60;
        curve->graphics().lineStyle(8, 0x1D3557 + i * 0x0A0503);
        curve->graphics().moveTo(100, y);
        curve->graphics().cubicCurveTo(600, y - 200, 1400, y + 250, 1950, y + 20);
        if (glowingCurves) curve->setFilters({GlowFilter{0x00F0FF, 1, 10, 10, 10, 3}});
        root->addChild(curve);
        curves.push_back(curve);
    }
    for (int i = 0; i < 4; ++i) {
        auto circle = std::make_shared<Shape>();
        circle->graphics().beginFill(0xE76F51);
        circle->graphics().drawCircle(300 + i * 450, 650, 40 + i * 10);
        circle->graphics().endFill();
        circle->setAlpha(0.3 + 0.2 * i);
        root->addChild(circle);
    }
    auto text = std::make_shared<TextField>();
    text->setText(
        "جسمی از حال سکون با شتاب ثابت دو متر بر مجذور ثانیه شروع به حرکت "
        "می‌کند. "
        "سرعت آن پس از ۵ ثانیه چند متر بر ثانیه است و در این مدت چه مسافتی "
        "می‌پیماید؟ "
        "نمودار مکان ـ زمان این حرکت را رسم کنید و شیب خط مماس را در لحظهٔ ۳ ثانیه بیابید.");
    text->setFormat(TextFormat{48, false});
    text->setTextColor(0x111111);
    text->setBox(1800, 300);
    text->setWordWrap(true);
    text->setX(125);
    text->setY(900);
    root->addChild(text);

    std::string svg = std::string(ZV_BENCH_FIXTURES) + "/frame_art.svg";
    ArtLibrary library;
    library.add("Art", svg, render::measureSvg(svg).value_or(Rect::of(0, 0, 1, 1)));
    auto art = library.create("Art");
    art->setX(1700);
    art->setY(400);
    art->setScaleX(2.2);
    art->setScaleY(2.2);
    art->setColorTransform(ColorTransform::solid(0x00F0FF));
    root->addChild(art);
    stage.setRoot(root);
    stage.setDesignSize({kWidth, kHeight});
    stage.display().displaySize = {kWidth, kHeight};
    return curves;
}

enum class Glow { Off, Steady, Changing };

void renderFrame(benchmark::State& state, Glow glow) {
    Stage stage;
    auto curves = buildFrame(stage, glow != Glow::Off);
    render::ImageFrame frame(kWidth, kHeight);
    render::Renderer renderer;
    renderer.renderStage(frame, stage, 0);  // warm the font and picture caches
    // To see what is measured: ZV_BENCH_PNG=frame.png
    if (const char* png = std::getenv(glow != Glow::Off ? "ZV_BENCH_GLOW_PNG" : "ZV_BENCH_PNG"))
        frame.writePng(png);
    bench::FloorRatio ratio;
    bool flip = true;  // so that the first frame's colour differs from the warm-up's
    for (auto _ : state) {
        if (glow == Glow::Changing) {
            // A new glow colour on every curve: nothing kept from the last frame fits.
            flip = !flip;
            for (const auto& curve : curves)
                curve->setFilters({GlowFilter{flip ? 0x00F0FFu : 0x00F0FEu, 1, 10, 10, 10, 3}});
        }
        const auto start = bench::Clock::now();
        renderer.renderStage(frame, stage, 0);
        benchmark::DoNotOptimize(frame.data());
        const double seconds = bench::secondsSince(start);
        state.SetIterationTime(seconds);
        ratio.add(seconds);
    }
    state.counters["x_floor"] = ratio.ratio();
}

void BM_RenderFrame(benchmark::State& state) {
    renderFrame(state, Glow::Off);
}
// 20 curves glowing as the book's strokes do, none of them changed since the last
// frame: their pictures are kept.
void BM_RenderFrameGlowingCurves(benchmark::State& state) {
    renderFrame(state, Glow::Steady);
}
// The same with every glow changed since the last frame: the first frame it is shown.
void BM_RenderFrameGlowingCurvesChanged(benchmark::State& state) {
    renderFrame(state, Glow::Changing);
}

void BM_ClearAndCopyFrame(benchmark::State& state) {
    bench::FrameFloor floor;
    for (auto _ : state) state.SetIterationTime(floor.measure());
}

BENCHMARK(BM_RenderFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameGlowingCurves)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameGlowingCurvesChanged)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearAndCopyFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
