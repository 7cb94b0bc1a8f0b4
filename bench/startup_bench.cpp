// The book as a user starts it: the built `zorvelan` program run headless, end to
// end. Its start, from the process starting to its exit after the first shown
// spread (`--ticks 2`: the store answers and the opening menu stands on its second
// frame), against a goal of 150 ms ("x_goal"); and the peak memory of headless runs
// (VmHWM, the most memory resident at once, "peak_MB" in MiB), against 80 MB. Of
// the start, the check of every shipped picture at load ("x_goal": its share of
// the 150 ms).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book/art_check.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kStartGoalSeconds = 0.150, kPeakGoalMegabytes = 80;

// A data folder of its own, so that no user's store is touched; the store in it is
// made by the first run, before any is measured.
class Folder {
  public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "zv-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool ok() const { return !path_.empty(); }
    std::string path(const std::string& name = "") const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

struct Run {
    bool ok = false;
    double seconds = 0;
    double peakMegabytes = 0;
};

// One run of the book with these options, its output dropped: the wall time from
// starting the process to its exit, and its peak resident memory.
Run runBook(const Folder& folder, std::vector<std::string> options) {
    std::vector<std::string> args = {ZV_BENCH_ZORVELAN, "--headless",        "--content",
                                     ZV_BENCH_ASSETS,   "--data-dir",        folder.path("data"),
                                     "--drive-root",    folder.path("drive")};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Each iteration one run; the mean time against the goal, and the highest peak.
void measureRuns(benchmark::State& state, const std::vector<std::string>& options,
                 double goalSeconds) {
    Folder folder;
    if (!folder.ok() || !runBook(folder, options).ok) {
        state.SkipWithError("zorvelan did not run");
        return;
    }
    double total = 0, peak = 0;
    for (auto _ : state) {
        Run run = runBook(folder, options);
        if (!run.ok) {
            state.SkipWithError("zorvelan failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        total += run.seconds;
        peak = std::max(peak, run.peakMegabytes);
    }
    const double mean = total / static_cast<double>(state.iterations());
    if (goalSeconds > 0) state.counters["x_goal"] = mean / goalSeconds;
    state.counters["peak_MB"] = peak;
    state.counters["x_peak_goal"] = peak / kPeakGoalMegabytes;
}

void BM_StartUpToFirstSpread(benchmark::State& state) {
    measureRuns(state, {"--ticks", "2"}, kStartGoalSeconds);
}

// The same at the design size, the largest frame the book is drawn in here.
void BM_StartUpToFirstSpreadAtDesignSize(benchmark::State& state) {
    measureRuns(state, {"--ticks", "2", "--window", "2050x1325"}, kStartGoalSeconds);
}

// Questions 1 and 2 played to their ends in turn at the design size, each from
// its tab on the opening menu.
void BM_PeakMemoryPlayingQuestions(benchmark::State& state) {
    Folder scripts;
    const std::string script = scripts.path("questions.txt");
    std::ofstream(script) << "at 3 click page0_1_1_B\nat 500 click page0_1_2_B\n";
    measureRuns(state, {"--window", "2050x1325", "--script", script, "--ticks", "1000"}, 0);
}

// What the start spends on bounding and reading the book's art, every file once.
void BM_ArtChecksAtLoad(benchmark::State& state) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(ZV_BENCH_ASSETS) / "art"))
        if (e.path().extension() == ".svg") files.push_back(e.path());
    for (auto _ : state)
        for (const auto& f : files)
            if (!zv::book::artFault(f).empty()) state.SkipWithError("a shipped picture is refused");
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["x_goal"] = benchmark::Counter(kStartGoalSeconds, benchmark::Counter::kIsIterationInvariantRate |
                                                                             benchmark::Counter::kInvert);
}

BENCHMARK(BM_ArtChecksAtLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpToFirstSpread)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpToFirstSpreadAtDesignSize)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryPlayingQuestions)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
