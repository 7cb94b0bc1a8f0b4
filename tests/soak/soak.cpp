// zorvelan-soak: runs the whole book headless, as zorvelan --headless does, under a
// long stream of random input drawn from a seeded generator, so that a run repeats:
// clicks on the buttons on show (spread turns, tabs, transport buttons), clicks and
// pointer moves at random points, arrow keys, drags, and in the desktop edition
// command records written into the command file. It watches the failures the
// stage's boundary catches and the process's memory, and writes the input it gave as
// an input script (the records as comments) for a replay with zorvelan --script.
//
// Exit status 0 when nothing failed that is not explained below, the heap did not
// grow in most tenths of the second half (a leak; a bounded cache fills in steps and
// then stays), and the resident memory after the soak is within its ceiling of what
// it was after start-up.

#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/book_session.hpp"
#include "app/options.hpp"
#include "app/paths.hpp"
#include "app/run_loop.hpp"
#include "app/input_script.hpp"
#include "app/script_runner.hpp"
#include "link/record_positions.hpp"
#include "render/text_measurer.hpp"
#include "services/serial_worker.hpp"
#include "stage/button.hpp"
#include "stage/key_codes.hpp"
#include "stage/stage.hpp"

namespace {

namespace fs = std::filesystem;
using zv::stage::DisplayObject;

struct Settings {
    long events = 2000;
    unsigned seed = 1;
    zv::app::Edition edition = zv::app::Edition::Phone;
    // The ceiling: growth allowed from start-up to the end, what the bounded caches
    // fill as pages, fonts and pictures are first used; 0: memory not checked (a
    // sanitizer's heap only grows).
    long rssLimitKb = 24576;
    std::string scriptOut;
};

// Failures the boundary may catch on this input, each with its reason. None so far:
// any failure is a fault.
const std::map<std::string, std::string> kExplained = {};

long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field)) return std::stol(line.substr(field.size()));
    return -1;
}

long residentKb() { return statusKb("VmRSS:"); }

// Resident memory in the heap and in mapped files (fonts, libraries): the two grow
// for different reasons.
std::string residentParts() {
    return std::to_string(statusKb("RssAnon:")) + " kB anonymous, " + std::to_string(statusKb("RssFile:")) +
           " kB of files";
}

// A leak grows with the input, so it shows in every tenth of the run; a bounded
// cache fills in steps as pages, fonts and pictures are first used, and then stays.
// The leak check: the middle of the heap's growths over the five tenths of the
// second half.
constexpr long kLeakPerTenthKb = 256;

long medianOf(std::vector<long> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// What the process holds, without the free memory the allocator keeps for reuse.
long liveResidentKb() {
    ::malloc_trim(0);
    return residentKb();
}

// Small enough to be quick, large enough for every button to be hit.
constexpr zv::app::PixelSize kWindow{615, 398};

bool shown(const DisplayObject& o) { return o.visible() && o.hasUsableScale(); }

// The names of the buttons on show, top-down, as `click NAME` finds them.
void shownButtons(const DisplayObject& o, std::vector<std::string>& out) {
    if (!shown(o)) return;
    if (o.kind() == zv::stage::ObjectKind::Button && !o.name().empty()) out.push_back(o.name());
    if (auto* c = dynamic_cast<const zv::stage::Container*>(&o))
        for (int i = c->numChildren() - 1; i >= 0; --i) shownButtons(*c->childAt(i), out);
}

class Soak {
public:
    Soak(const Settings& settings, zv::stage::Stage& stage, const fs::path& commandFile, const fs::path& overlays)
        : settings_(settings), stage_(stage), commandFile_(commandFile), overlays_(overlays), random_(settings.seed) {
        if (!settings.scriptOut.empty()) script_.open(settings.scriptOut);
        script_ << "# zorvelan-soak --seed " << settings.seed << " --events " << settings.events << " --edition "
                << (settings.edition == zv::app::Edition::Desktop ? "desktop" : "phone") << "\n"
                << "# again: zorvelan --headless --window " << kWindow.width << "x" << kWindow.height
                << " --data-dir NEW-FOLDER --script THIS-FILE\n";
    }

    // Before each tick, after the background work has answered: the next event when
    // its tick has come. False once the soak is done.
    bool beforeTick() {
        ++tick_;
        stepDrag();
        if (tick_ == kWarmUp) {
            startKb_ = liveResidentKb();
            heapKb_.push_back(statusKb("RssAnon:"));
        }
        if (tick_ < kWarmUp || tick_ < nextTick_) return true;
        if (done_ == settings_.events) return false;
        event();
        ++done_;
        if (done_ == settings_.events / 2) midKb_ = liveResidentKb();
        if (done_ % std::max(1L, settings_.events / 10) == 0 || done_ == settings_.events) {
            const long kb = liveResidentKb();
            if (heapKb_.size() <= 10) heapKb_.push_back(statusKb("RssAnon:"));
            std::cout << "  " << done_ << " events, tick " << tick_ << ": " << kb << " kB resident ("
                      << residentParts() << "), "
                      << stage_.scheduler().failures() << " failures\n"
                      << std::flush;
        }
        // Mostly a few ticks apart; now and then long enough for a question to play on.
        nextTick_ = tick_ + (pick(20) == 0 ? range(30, 240) : range(1, 6));
        return true;
    }

    long tick() const { return tick_; }
    long startKb() const { return startKb_; }
    long midKb() const { return midKb_; }
    // The heap's growth in each of the last five tenths of the run (fewer in a short one).
    std::vector<long> secondHalfGrowths() const {
        std::vector<long> out;
        for (std::size_t i = std::max<std::size_t>(heapKb_.size(), 6) - 5; i < heapKb_.size(); ++i)
            out.push_back(heapKb_[i] - heapKb_[i - 1]);
        return out;
    }
    const std::map<std::string, long>& kinds() const { return kinds_; }

private:
    static constexpr long kWarmUp = 120;  // the opening spread shown, its first frames drawn

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    long range(long from, long to) { return std::uniform_int_distribution<long>(from, to)(random_); }

    void event() {
        const bool desktop = settings_.edition == zv::app::Edition::Desktop;
        const int roll = pick(100);
        if (roll < 15) clickButton([](const std::string& n) { return n == "b_NextPage" || n == "b_PreviousPage"; }, "turn");
        else if (roll < 35) clickButton([](const std::string& n) { return n.starts_with("page") && n.ends_with("_B"); }, "tab");
        else if (roll < 50) clickButton([](const std::string&) { return true; }, "button");
        else if (roll < 60) atPoint(true);
        else if (roll < 67) atPoint(false);
        else if (roll < 80) key();
        else if (roll < 85) drag();
        else if (desktop) record();
        else clickButton([](const std::string&) { return true; }, "button");
    }

    // The exit button ends the run on this platform; every other one is fair game.
    static bool allowed(const std::string& name) { return name != "B_Exit"; }

    template <class Filter>
    void clickButton(Filter filter, const char* kind) {
        std::vector<std::string> names, wanted;
        if (stage_.root()) shownButtons(*stage_.root(), names);
        for (auto& n : names)
            if (allowed(n) && filter(n)) wanted.push_back(n);
        if (wanted.empty()) {
            // None of that kind on show (a question plays, say): any other button.
            for (auto& n : names)
                if (allowed(n)) wanted.push_back(n);
            kind = "button";
        }
        if (wanted.empty()) return;
        const std::string& name = wanted[static_cast<std::size_t>(pick(static_cast<int>(wanted.size())))];
        auto p = zv::app::clickPointOf(stage_, name);
        if (!p || !clear(*p)) return;
        press(*p);
        script_ << "at " << tick_ << " click " << name << "\n";
        ++kinds_[kind];
    }

    void press(zv::stage::Point p) {
        stage_.pointerMove(p.x, p.y);
        stage_.pointerDown(p.x, p.y);
        stage_.pointerUp(p.x, p.y);
    }

    // Whether a press at this window point stays off the exit button, which may lie
    // over another button's centre (a desktop page placed under the bar).
    bool clear(zv::stage::Point p) const {
        auto* hit = stage_.buttonAt(stage_.transform().toStage(p));
        return !hit || allowed(hit->name());
    }

    // A point in the window away from the exit button.
    std::optional<zv::stage::Point> randomPoint() {
        const auto& size = stage_.display().displaySize;
        for (int attempt = 0; attempt < 10; ++attempt) {
            zv::stage::Point p{static_cast<double>(range(0, static_cast<long>(size.width) - 1)),
                               static_cast<double>(range(0, static_cast<long>(size.height) - 1))};
            if (clear(p)) return p;
        }
        return std::nullopt;
    }

    void atPoint(bool click) {
        auto p = randomPoint();
        if (!p) return;
        if (click) press(*p);
        else stage_.pointerMove(p->x, p->y);
        script_ << "at " << tick_ << (click ? " click " : " point ") << p->x << " " << p->y << "\n";
        ++kinds_[click ? "click at a point" : "point"];
    }

    void key() {
        static constexpr std::pair<const char*, int> keys[] = {{"left", zv::stage::keys::Left},
                                                               {"right", zv::stage::keys::Right},
                                                               {"up", zv::stage::keys::Up},
                                                               {"down", zv::stage::keys::Down}};
        const auto& [name, code] = keys[pick(4)];
        stage_.keyDown(code);
        script_ << "at " << tick_ << " key " << name << "\n";
        ++kinds_["key"];
    }

    // As an input script's `drag NAME DX DY`: a press on a button on show, the
    // pointer moved a quarter of the way on each of the next ticks, the release on
    // the tick after.
    void drag() {
        std::vector<std::string> names;
        if (stage_.root()) shownButtons(*stage_.root(), names);
        std::erase_if(names, [](const std::string& n) { return !allowed(n); });
        if (drag_ || names.empty()) return;
        const std::string& name = names[static_cast<std::size_t>(pick(static_cast<int>(names.size())))];
        auto from = zv::app::clickPointOf(stage_, name);
        if (!from || !clear(*from)) return;
        drag_ = Drag{*from, static_cast<double>(range(-150, 150)), static_cast<double>(range(-150, 150)), tick_};
        stage_.pointerMove(from->x, from->y);
        stage_.pointerDown(from->x, from->y);
        script_ << "at " << tick_ << " drag " << name << " " << drag_->dx << " " << drag_->dy << "\n";
        ++kinds_["drag"];
    }

    void stepDrag() {
        if (!drag_) return;
        const long step = tick_ - drag_->pressTick;
        const double part = static_cast<double>(std::min(step, zv::app::kDragSteps)) / zv::app::kDragSteps;
        const double x = drag_->from.x + drag_->dx * part, y = drag_->from.y + drag_->dy * part;
        if (step <= zv::app::kDragSteps) {
            stage_.pointerMove(x, y);
            return;
        }
        stage_.pointerUp(x, y);
        drag_.reset();
    }

    // A record as a controller would send it, or a file no controller would leave.
    void record() {
        zv::link::Record r;
        for (std::size_t k = 1; k < zv::link::kPositions; ++k) r[k] = std::to_string(range(-2, 3));
        static constexpr long codes[][2] = {{1, 7}, {1000, 1014}, {2000, 2400}, {-5, 99999}};
        const auto& band = codes[pick(4)];
        r[zv::link::kMovementCode] = std::to_string(range(band[0], band[1]));
        r[zv::link::kDirection] = std::to_string(range(0, 5));
        r[zv::link::kFromTab] = std::to_string(range(0, 14));
        r[15] = std::to_string(range(0, 1));
        r[16] = std::to_string(range(0, 3));
        r[17] = "movie.mp4";
        r[zv::link::kMovementStamp] = std::to_string(++stamp_);
        r[zv::link::kTabStamp] = std::to_string(pick(2) ? stamp_ : stamp_ - 1);
        r[20] = pick(2) ? overlays_.string() + "/" : "C:\\nowhere\\";
        for (int k : {1, 2, 4, 5}) r[static_cast<std::size_t>(k)] = std::to_string(range(-500, 3000));
        std::string text = zv::link::joinRecord(r);
        const int how = pick(20);
        std::error_code ec;
        if (how == 0) {
            fs::remove_all(commandFile_, ec);
            text = "(removed)";
        } else if (how == 1) {
            text = text.substr(0, static_cast<std::size_t>(range(0, static_cast<long>(text.size()))));
            std::ofstream(commandFile_, std::ios::binary | std::ios::trunc) << text;  // in place, cut short
        } else if (how == 2) {
            std::ofstream(commandFile_, std::ios::binary | std::ios::trunc) << text << std::string(70000, ' ');
            text = "(too large)";
        } else {
            const fs::path part = commandFile_.string() + ".part";
            std::ofstream(part, std::ios::binary | std::ios::trunc) << text;
            fs::rename(part, commandFile_, ec);
        }
        script_ << "# at " << tick_ << " record " << text << "\n";
        ++kinds_["command record"];
    }

    struct Drag {
        zv::stage::Point from;
        double dx, dy;
        long pressTick;
    };

    const Settings& settings_;
    zv::stage::Stage& stage_;
    fs::path commandFile_, overlays_;
    std::mt19937 random_;
    std::ofstream script_;
    long tick_ = 0, nextTick_ = 0, done_ = 0, startKb_ = 0, midKb_ = 0, stamp_ = 0;
    std::optional<Drag> drag_;
    std::map<std::string, long> kinds_;
    std::vector<long> heapKb_;  // anonymous resident memory after start-up and at each tenth
};

std::optional<Settings> parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        try {
            if (a == "--events") s.events = std::stol(value());
            else if (a == "--seed") s.seed = static_cast<unsigned>(std::stoul(value()));
            else if (a == "--edition") {
                std::string e = value();
                if (e != "phone" && e != "desktop") return std::nullopt;
                s.edition = e == "desktop" ? zv::app::Edition::Desktop : zv::app::Edition::Phone;
            } else if (a == "--rss-limit-kb") s.rssLimitKb = std::stol(value());
            else if (a == "--script-out") s.scriptOut = value();
            else return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (s.events < 1) return std::nullopt;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zv::app;
    auto settings = parse(argc, argv);
    if (!settings) {
        std::cerr << "usage: zorvelan-soak [--events N] [--seed N] [--edition phone|desktop] [--rss-limit-kb N (0: "
                     "unchecked)] [--script-out FILE]\n";
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "zv-soak-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::cerr << "zorvelan-soak: cannot make a temporary folder\n";
        return 2;
    }
    const fs::path dir = pattern;
    Options options;
    options.headless = true;
    options.edition = settings->edition;
    options.ticks = 100'000'000;  // the soak ends the run itself
    options.window = kWindow;
    options.dataDir = (dir / "data").string();
    options.driveRoot = (dir / "drive").string();
    options.clipboardFile = (dir / "clipboard.txt").string();
    std::string error;
    options.contentDir = resolveContentDir(options, error);
    if (error.empty()) options.dataDir = resolveDataDir(options, error);
    fs::create_directories(dir / "drive" / "TempXelt");
    if (!error.empty()) {
        std::cerr << "zorvelan-soak: " << error << "\n";
        return 2;
    }

    zv::stage::Stage stage;
    stage.setTextMeasurer(std::make_shared<zv::render::TextMeasurer>());  // as main does
    std::map<std::string, long> failures;
    stage.scheduler().setFailureLog([&](const zv::stage::Failure& f) { ++failures[f.routine + ": " + f.message]; });
    auto session = BookSession::open(options, stage, error);
    if (!session) {
        std::cerr << "zorvelan-soak: " << error << "\n";
        return 2;
    }
    Soak soak(*settings, stage, dir / "drive" / "TempXelt" / "CallVornapix.txt",
              fs::path(options.contentDir) / "overlays");
    const auto began = std::chrono::steady_clock::now();
    bool finished = false;
    {
        BookHooks book;
        book.start = [&] { session->start(); };
        book.screenChanged = [&] { session->screenChanged(); };
        book.leave = [&] { session->leave(); };
        RunLoop loop(options, stage, std::nullopt, *options.window, std::move(book));
        HostHooks hooks;
        hooks.seconds = [&stage] {
            return static_cast<double>(stage.scheduler().ticks()) / stage.scheduler().frameRate();
        };
        hooks.beforeTick = [&] {
            zv::services::SerialWorker::waitUntilAllIdle(std::chrono::seconds(5));
            if (!soak.beforeTick()) {
                finished = true;
                stage.scheduler().requestExit();
            }
        };
        loop.run(hooks);
    }
    const long endKb = liveResidentKb();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::string why;
    if (!session->finish(BookSession::kFinishLimit, why)) std::cerr << "zorvelan-soak: " << why << "\n";
    session.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);

    std::cout << "soak: " << settings->events << " events in " << soak.tick() << " ticks, " << seconds << " s\n";
    for (const auto& [kind, n] : soak.kinds()) std::cout << "  " << n << " " << kind << "\n";
    std::cout << "resident memory: " << soak.startKb() << " kB after start-up, " << soak.midKb() << " kB half way, "
              << endKb << " kB after the soak (" << std::showpos << endKb - soak.startKb() << " kB since start-up, "
              << endKb - soak.midKb() << " kB over the second half)\n"
              << std::noshowpos;
    int status = 0;
    if (!finished) {
        std::cout << "FAILED: the book ended the run at tick " << soak.tick() << "\n";
        status = 1;
    }
    for (const auto& [what, n] : failures) {
        auto reason = kExplained.find(what);
        std::cout << (reason == kExplained.end() ? "FAILED: " : "explained: ") << n << " x " << what
                  << (reason == kExplained.end() ? "" : " (" + reason->second + ")") << "\n";
        if (reason == kExplained.end()) status = 1;
    }
    const auto growths = soak.secondHalfGrowths();
    std::cout << "the heap's growth over each tenth of the second half:";
    for (long g : growths) std::cout << " " << std::showpos << g << std::noshowpos << " kB";
    std::cout << "\n";
    if (settings->rssLimitKb > 0 && medianOf(growths) > kLeakPerTenthKb) {
        std::cout << "FAILED: the heap grew by more than " << kLeakPerTenthKb
                  << " kB in most tenths of the second half: a leak, not a cache that fills\n";
        status = 1;
    }
    if (settings->rssLimitKb > 0 && endKb - soak.startKb() > settings->rssLimitKb) {
        std::cout << "FAILED: resident memory grew by more than its ceiling of " << settings->rssLimitKb << " kB\n";
        status = 1;
    }
    return status;
}
