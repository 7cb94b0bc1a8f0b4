#include "render/lottie_player.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "stage/loader.hpp"

namespace zv::render {
namespace {

const std::string kDot =
    R"({"v":"5.7.4","w":20,"h":20,"fr":25,"ip":0,"op":10,"layers":[{"ty":4,"ip":0,"op":10,"st":0,"ks":{},)"
    R"("shapes":[{"ty":"el","s":{"a":0,"k":[10,10]},"p":{"a":0,"k":[10,10]}},{"ty":"fl","c":{"a":0,"k":[1,0,0,1]},)"
    R"("o":{"a":0,"k":100}}]}]})";

// A controller may name a new overlay file at every record: what the player keeps
// parsed follows the animations that exist, not every file it was ever shown.
TEST(LottiePlayer, KeepsParsedOnlyTheFilesOfAnimationsThatStillExist) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t* cr = cairo_create(surface);
    LottiePlayer player;
    auto kept = std::make_shared<stage::Animation>("/overlays/kept.json", kDot, 20, 20, 25, 10);
    for (int i = 0; i < 50; ++i) {
        auto passing = std::make_shared<stage::Animation>("/overlays/" + std::to_string(i) + "/logo-.json", kDot, 20,
                                                          20, 25, 10);
        player.beginFrame();
        EXPECT_TRUE(player.draw(cr, *kept, i / 25.0));
        EXPECT_TRUE(player.draw(cr, *passing, i / 25.0));
        player.endFrame();
        passing.reset();
    }
    player.beginFrame();
    EXPECT_TRUE(player.draw(cr, *kept, 2));
    player.endFrame();
    EXPECT_EQ(player.parsedFiles(), 1u);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace zv::render
