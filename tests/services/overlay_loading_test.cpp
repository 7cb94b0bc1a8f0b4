#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "book/overlay_bounds.hpp"
#include "support/temp_folder.hpp"
#include "stage/scheduler.hpp"
#include "support/pump.hpp"
#include "services/background_overlay_loading.hpp"
#include "stage/loader.hpp"
#include "services/lottie_info.hpp"

namespace zv::services {
namespace {

using namespace zv::stage;

using zv::testing::pumpUntil;
using zv::testing::TempFolder;
using zv::testing::writeFile;
using zv::book::lottieBoundExceeded;

// The book's bound of declared work, as the running book gives it.
std::string bookBounds(std::string_view json) { return lottieBoundExceeded(json); }

std::optional<LottieInfo> readLottieInfo(std::string_view json) { return services::readLottieInfo(json, bookBounds); }

std::string lottie(int w, int h, const std::string& padding = "") {
    return R"({"v":"5.7.4","nm":")" + padding + R"(","w":)" + std::to_string(w) + R"(,"h":)" +
           std::to_string(h) + R"(,"fr":25,"ip":0,"op":50,"layers":[]})";
}

TEST(LottieInfo, TakesOnlyAnObjectWithAUsableSizeAndFrames) {
    auto good = readLottieInfo(lottie(200, 100));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->width, 200);
    EXPECT_EQ(good->height, 100);
    EXPECT_EQ(good->frameRate, 25);
    EXPECT_EQ(good->frames(), 50);
    EXPECT_FALSE(services::readLottieInfo(lottie(200, 100), {})) << "taken with no bound of its work";
    const std::vector<std::string> refused = {
        "",
        "not json",
        "[1, 2]",
        R"({"w":10,"h":10,"fr":30,"ip":0})",                  // no op
        R"({"w":"10","h":10,"fr":30,"ip":0,"op":5})",         // a text
        R"({"w":true,"h":10,"fr":30,"ip":0,"op":5})",         // a truth value
        R"({"w":0,"h":10,"fr":30,"ip":0,"op":5})",            // no size
        R"({"w":10,"h":10,"fr":0,"ip":0,"op":5})",            // no frame rate
        R"({"w":10,"h":10,"fr":30,"ip":5,"op":5})",           // no frames
        R"({"w":10,"h":10,"fr":30,"ip":0,"op":5)",            // cut short
        std::string(100000, '[') + std::string(100000, ']'),  // deep, but just an array
    };
    for (auto& text : refused) EXPECT_FALSE(readLottieInfo(text)) << text.substr(0, 60);
}

// Found by fuzzing: rlottie hands a negative side back wrapped, near 2^64, and such
// a size passed as positive.
TEST(LottieInfo, RefusesASideThatIsNegativeOrBeyondAnInt) {
    const std::string fixture = std::string(ZV_FIXTURES) + "/overlay_file/negative-width.json";
    EXPECT_FALSE(readLottieInfo(zv::testing::readFile(fixture)));
    for (auto [w, h] : {std::pair{-10, 10}, {10, -1}, {-2147483647, 10}})
        EXPECT_FALSE(readLottieInfo(lottie(w, h))) << w << "x" << h;
    EXPECT_FALSE(readLottieInfo(lottie(2147483647, 1)));
}

// A Lottie file of one shape layer whose shapes are SHAPES, with ASSETS beside it.
std::string withShapes(const std::string& shapes, const std::string& layers = "", const std::string& assets = "[]") {
    return R"({"v":"5.7.4","w":100,"h":100,"fr":25,"ip":0,"op":50,"assets":)" + assets +
           R"(,"layers":[{"ty":4,"ip":0,"op":50,"st":0,"ks":{},"shapes":)" + shapes + "}" + layers + "]}";
}

std::string ellipse() { return R"({"ty":"el","s":{"a":0,"k":[10,10]},"p":{"a":0,"k":[0,0]}})"; }

// A group of ITEM, a fill and a repeater of COPIES.
std::string group(const std::string& copies, const std::string& item = ellipse()) {
    return R"({"ty":"gr","it":[)" + item + R"(,{"ty":"fl","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100}},)" +
           R"({"ty":"rp","c":)" + copies + R"(,"o":{"a":0,"k":0},"tr":{}},{"ty":"tr"}]})";
}

std::string repeated(const std::string& copies, const std::string& item = ellipse()) {
    return "[" + group(copies, item) + "]";
}

std::string path(int points) {
    std::string v;
    for (int i = 0; i < points; ++i) v += std::string(i ? "," : "") + "[" + std::to_string(i) + ",0]";
    return R"({"ty":"sh","ks":{"a":0,"k":{"c":true,"v":[)" + v + "]}}}";
}

// A closed path of POINTS vertices that runs the frame's whole height (100) at each.
std::string zigzag(int points) {
    std::string v;
    for (int i = 0; i < points; ++i) v += std::string(i ? "," : "") + "[" + std::to_string(i) + "," + (i % 2 ? "100" : "0") + "]";
    return R"({"ty":"sh","ks":{"a":0,"k":{"c":true,"v":[)" + v + "]}}}";
}

// A precomposition chain DEPTH deep: asset k holds one layer that uses asset k+1.
std::string precompositions(int depth) {
    std::string assets = "[";
    for (int k = 0; k < depth; ++k) {
        std::string inner = k + 1 < depth ? R"({"ty":0,"refId":"p)" + std::to_string(k + 1) + R"(","ks":{},"ip":0,"op":50,"st":0})"
                                          : R"({"ty":4,"ks":{},"ip":0,"op":50,"st":0,"shapes":[]})";
        assets += std::string(k ? "," : "") + R"({"id":"p)" + std::to_string(k) + R"(","layers":[)" + inner + "]}";
    }
    return withShapes("[]", R"(,{"ty":0,"refId":"p0","ks":{},"ip":0,"op":50,"st":0,"w":100,"h":100})", assets + "]");
}

// Outside files may declare work without end (a repeater of a million copies took
// minutes a frame): each bound refuses what passes rlottie's own reading.
TEST(LottieInfo, RefusesAFileThatDeclaresMoreWorkThanABound) {
    const struct {
        std::string text;
        std::string bound;  // empty: accepted
    } cases[] = {
        {withShapes(repeated(R"({"a":0,"k":1000})")), ""},
        {withShapes(repeated(R"({"a":0,"k":1000000})")), "repeater copies"},
        {withShapes(repeated(R"({"a":1,"k":[{"t":0,"s":[3]},{"t":10,"s":[100000]}]})")), "repeater copies"},
        // two repeaters nested, each within its bound, multiply past the shapes'
        {withShapes(repeated(R"({"a":0,"k":900})", group(R"({"a":0,"k":900})"))), "shapes"},
        {withShapes(repeated(R"({"a":0,"k":100})", path(400))), ""},
        {withShapes(repeated(R"({"a":0,"k":200})", path(400))), "points"},
        {withShapes(R"([{"ty":"sr","pt":{"a":0,"k":1e9},"p":{"a":0,"k":[0,0]}}])"), "points"},
        {precompositions(8), ""},
        {precompositions(9), "precomposition depth"},
        {lottie(2048, 2048), ""},
        {lottie(2049, 10), "frame size"},
        // a zigzag down the frame and back at every vertex: few points, much filling
        {withShapes("[" + zigzag(90) + "]"), ""},
        {withShapes("[" + zigzag(110) + "]"), "edge heights"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lottieBoundExceeded(c.text), c.bound) << c.text.substr(0, 200);
        EXPECT_EQ(readLottieInfo(c.text).has_value(), c.bound.empty()) << c.text.substr(0, 200);
    }
    std::string layers;
    for (int i = 0; i < 1000; ++i) layers += R"(,{"ty":4,"ks":{},"ip":0,"op":50,"st":0,"shapes":[]})";
    EXPECT_EQ(lottieBoundExceeded(withShapes("[]", layers)), "layers");  // 1,001 with the first
    std::string groups = ellipse();
    for (int i = 0; i < 40; ++i) groups = R"({"ty":"gr","it":[)" + groups + "]}";
    EXPECT_EQ(lottieBoundExceeded(withShapes("[" + groups + "]")), "group depth");
}

TEST(LottieInfo, TheShippedOverlaysKeepWithinEveryBound) {
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(ZV_FIXTURES) + "/../../assets/overlays")) {
        ++files;
        const std::string text = zv::testing::readFile(e.path());
        EXPECT_EQ(lottieBoundExceeded(text), "") << e.path();
        EXPECT_TRUE(readLottieInfo(text)) << e.path();
    }
    EXPECT_EQ(files, 5);
}

struct OverlayLoadingTest : ::testing::Test {
    Scheduler scheduler;
    TempFolder folder;
    BackgroundOverlayLoading overlays{scheduler, DrivePaths(folder / "drive-c"), bookBounds, 1024};
    std::shared_ptr<Loader> barrier = std::make_shared<Loader>();

    // Loads are handled in order: once a later good load has arrived, every
    // earlier load has had its chance.
    void waitBehindEarlierLoads() {
        writeFile(folder / "barrier.json", lottie(1, 1));
        overlays.load(barrier, (folder / "barrier.json").string());
        ASSERT_TRUE(pumpUntil(scheduler, [&] { return barrier->content() != nullptr; }));
    }
};

TEST_F(OverlayLoadingTest, AGoodFileArrivesLaterAsAnAnimationOfItsSize) {
    const std::string text = lottie(200, 100);
    writeFile(folder / "drive-c" / "overlays" / "logo-persian.json", "\xEF\xBB\xBF" + text);
    auto loader = std::make_shared<Loader>();
    overlays.load(loader, "C:\\overlays\\logo-persian.json");
    EXPECT_EQ(loader->content(), nullptr);

    ASSERT_TRUE(pumpUntil(scheduler, [&] { return loader->content() != nullptr; }));
    ASSERT_EQ(loader->content()->kind(), ObjectKind::Animation);
    auto& animation = static_cast<const Animation&>(*loader->content());
    EXPECT_EQ(animation.localBounds().width, 200);
    EXPECT_EQ(animation.localBounds().height, 100);
    EXPECT_EQ(animation.frameRate(), 25);
    EXPECT_EQ(animation.totalFrames(), 50);
    EXPECT_EQ(animation.data(), text);
    EXPECT_EQ(loader->numChildren(), 1);
}

TEST_F(OverlayLoadingTest, FailedReplacedAndOrphanedLoadsLeaveNothing) {
    writeFile(folder / "garbage.json", "\x89PNG not an animation");
    writeFile(folder / "plain.json", R"({"name":"not lottie"})");
    writeFile(folder / "big.json", lottie(10, 10, std::string(2000, 'x')));  // over the 1 KiB cap
    writeFile(folder / "good.json", lottie(10, 10));
    std::vector<std::shared_ptr<Loader>> failed;
    for (auto path : {folder / "garbage.json", folder / "plain.json", folder / "big.json",
                      folder / "missing.json", folder / "drive-c"}) {
        failed.push_back(std::make_shared<Loader>());
        overlays.load(failed.back(), path.string());
    }
    auto url = std::make_shared<Loader>();
    overlays.load(url, "file://" + (folder / "good.json").string());
    auto replaced = std::make_shared<Loader>();
    overlays.load(replaced, (folder / "good.json").string());
    replaced->beginLoad();  // a newer load began: the older one's arrival is dropped
    auto orphan = std::make_shared<Loader>();
    overlays.load(orphan, (folder / "good.json").string());
    std::weak_ptr<Loader> gone = orphan;
    orphan.reset();

    waitBehindEarlierLoads();
    for (auto& l : failed) EXPECT_EQ(l->content(), nullptr);
    EXPECT_EQ(url->content(), nullptr);
    EXPECT_EQ(replaced->content(), nullptr);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(scheduler.failures(), 0u);
}

}  // namespace
}  // namespace zv::services
