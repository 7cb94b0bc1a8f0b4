// What the change mark costs the code that changes the tree: a setter on an
// object twelve levels down, with and without a real change, and the host's check.

#include <benchmark/benchmark.h>

#include "stage/graphics.hpp"
#include "stage/stage.hpp"

namespace {

using namespace zv::stage;

struct DeepTree {
    Stage stage;
    std::shared_ptr<Shape> leaf = std::make_shared<Shape>();
    DeepTree() {
        auto root = std::make_shared<Container>();
        std::shared_ptr<Container> at = root;
        for (int i = 0; i < 11; ++i) {
            auto next = std::make_shared<Container>();
            at->addChild(next);
            at = next;
        }
        at->addChild(leaf);
        stage.setRoot(root);
    }
};

void BM_SetterThatChanges(benchmark::State& state) {
    DeepTree t;
    double x = 0;
    for (auto _ : state) {
        t.leaf->setX(x += 1);
        benchmark::DoNotOptimize(t.stage.needsDrawing());
    }
}
BENCHMARK(BM_SetterThatChanges);

void BM_SetterOfTheSameValue(benchmark::State& state) {
    DeepTree t;
    t.leaf->setX(5);
    for (auto _ : state) {
        t.leaf->setX(5);
        benchmark::DoNotOptimize(t.stage.needsDrawing());
    }
}
BENCHMARK(BM_SetterOfTheSameValue);

}  // namespace

BENCHMARK_MAIN();
