#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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
    auto largest = readLottieInfo(lottie(2147483647, 1));
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->width, 2147483647);
}

struct OverlayLoadingTest : ::testing::Test {
    Scheduler scheduler;
    TempFolder folder;
    BackgroundOverlayLoading overlays{scheduler, DrivePaths(folder / "drive-c"), 1024};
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
