// Question 8 on its shipped page, on a phone: the graph reader's five windows frame
// by frame, how its drawings stack while a picture stands, and what each variant
// leaves of the windows, the ticks that jump included.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/book_rules.hpp"
#include "graph_pictures.hpp"

namespace zv::content {
namespace {

using testing::expectGuideLine;
using testing::expectPoint;
using testing::framesOf;
using testing::kParked;
using testing::Picture;
using testing::Reading;

// The time axis, the position axis and the body line.
constexpr testing::ReaderPlaces kPlaces{1079, 1177, 1116};
const std::vector<std::string> kMarkers = {"Neshangar", "CurveCircle"};
const std::vector<FrameRange> kWindows = {
    {327, 494}, {568, 697}, {848, 929}, {931, 1175}, {2083, 2522}};

// The time marker's x, the graph point's y and the body's x. Window 1, k 2.32, on the
// graph itself.
constexpr Reading kWholeStart{1177, 1027.34, 1719.90};  // on the position axis
constexpr Reading kWholeStep{1179.32, 1019.21, 1733.61};
constexpr Reading kWholeEnd{1385.80, 1122.47, 1559.52};
// Windows 2 to 5 stand one unit below the graph.
constexpr Reading kStart{1177, 1028.34, 1718.22};
constexpr Reading kStep{1178, 1025.60, 1722.84};         // k 1
constexpr Reading kFastStep{1178.70, 1022.89, 1727.41};  // k 1.7, window 3
constexpr Reading kShort{1247, 893.24, 1946.00};         // two units short of the highest point
constexpr Reading kFastShort{1246.70, 893.28, 1945.94};
constexpr Reading kOnAgain{1248, 893.17, 1946.11};       // window 5 after its pause
constexpr Reading kSkippedFrom{1364, 1091.44, 1611.83};  // window 5, frame 2372
constexpr Reading kEnd{1385, 1122.39, 1559.65};

struct Row {
    int frame;
    std::optional<Reading> reading;
};

// clang-format off
const std::vector<Row> kRows = {
    // window 1
    {326, {}}, {327, kWholeStart}, {350, kWholeStart}, {351, kWholeStep}, {440, kWholeEnd}, {494, kWholeEnd},
    {495, {}},
    // window 2
    {567, {}}, {568, kStart}, {591, kStart}, {592, kStep}, {661, kShort}, {697, kShort},
    {698, {}},
    // window 3, then one frame between it and window 4
    {847, {}}, {848, kStart}, {871, kStart}, {872, kFastStep}, {912, kFastShort}, {929, kFastShort},
    {930, {}},
    // window 4: the start, as its sentence reads it
    {931, kStart}, {954, kStart}, {955, kStart}, {1024, kStart}, {1175, kStart},
    {1176, {}},
    // window 5: to the place of windows 2 to 4, a pause, and on to the graph's end
    {2082, {}}, {2083, kStart}, {2106, kStart}, {2107, kStep}, {2176, kShort}, {2255, kShort},
    {2256, kOnAgain}, {2372, kSkippedFrom}, {2393, kEnd}, {2522, kEnd},
    {2523, {}},
};
// clang-format on

class QuestionEight : public testing::GraphQuestion {};

TEST_F(QuestionEight, TheMarkersLinesAndBodyStandWhereTheWorkedPositionsPutThem) {
    const auto seen = picturesOf(8, 1, kRows, kMarkers);
    for (const Row& r : kRows) {
        SCOPED_TRACE("frame " + std::to_string(r.frame));
        ASSERT_TRUE(seen.count(r.frame));
        testing::expectReading(seen.at(r.frame), kPlaces, r.reading);
    }
}

TEST_F(QuestionEight, AStandingPictureIsRedrawnInPlaceWithTheBodyOnTop) {
    const drawing::DrawingPage* page = &question(8);
    const stage::DisplayObject* body = nullptr;
    std::optional<Picture> first;
    playThrough(8, 1, 1175, [&](const Tick& t) {
        if (t.ran < 1025) return;
        SCOPED_TRACE("frame " + std::to_string(t.ran));
        const Picture p = testing::pictureOf(*root_, *page, kMarkers);
        ASSERT_GE(p.order.size(), 4u);
        EXPECT_EQ(p.order[0], "backdrop");  // drawn first, whatever its index
        EXPECT_EQ(p.order[1], "line 2");
        EXPECT_EQ(p.order[2], "line 1");
        EXPECT_EQ(p.order.back(), "body 1");
        auto live = page->drawings.CircleShape.live(*page, 1);
        if (!first) {
            first = p;
            body = live.get();
            return;
        }
        EXPECT_EQ(live.get(), body) << "redrawn, not made anew";
        expectPoint(p.bodies.at(1).centre, first->bodies.at(1).centre, "the body stands");
        expectPoint(p.markers.at("Neshangar"), {kStart.timeX, kPlaces.axisY}, "the marker stands");
    });
    ASSERT_TRUE(first);
}

TEST_F(QuestionEight, EachVariantShowsTheWindowsThatItsSkipsLeave) {
    struct Case {
        int variant;
        std::vector<FrameRange> reader;  // the frames the script drew the reader for
        // The frame the script ran for, the frame landed on.
        std::vector<std::pair<int, int>> jumps;
    } cases[] = {
        {0, kWindows, {}},
        {1, kWindows, {}},
        // Windows 2 and 4 never show; windows 1 and 5 are drawn for the frames that jump.
        {2,
         {{327, 487}, {848, 929}, {2083, 2372}},
         {{487, 699}, {930, 1176}, {1364, 1515}, {2372, 2523}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.variant));
        std::set<int> reader;
        std::vector<std::pair<int, int>> jumps;
        playThrough(8, c.variant, 2530, [&](const Tick& t) {
            auto& p = question(8);
            if (p.drawings.CircleShape.live(p, 1)) reader.insert(t.ran);
            if (t.shown != t.ran) jumps.emplace_back(t.ran, t.shown);
        });
        EXPECT_EQ(reader, framesOf(c.reader));
        EXPECT_EQ(jumps, c.jumps);
    }
}

TEST_F(QuestionEight, AJumpShowsItsTargetWithThePictureOfTheFrameItLeft) {
    struct Case {
        int ran, shown;
        std::optional<Reading> reading;
    } cases[] = {
        {487, 699, kWholeEnd},  // the marker has stood at x 1385.8 for 46 frames
        {700, 700, {}},
        {2372, 2523, kSkippedFrom},  // short of the graph's end
        {2524, 2524, {}},
    };
    std::map<int, std::pair<int, Picture>> seen;
    playThrough(8, 2, 2524, [&](const Tick& t) {
        for (const Case& c : cases)
            if (t.ran == c.ran)
                seen[t.ran] = {t.shown, testing::pictureOf(*root_, question(8), kMarkers)};
    });
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.ran));
        ASSERT_TRUE(seen.count(c.ran));
        EXPECT_EQ(seen.at(c.ran).first, c.shown);
        testing::expectReading(seen.at(c.ran).second, kPlaces, c.reading);
    }
}

TEST(QuestionEightScript, TheLoadCheckSeesTheFramesOnWhichEachMarkerIsMoved) {
    std::map<std::string, std::set<int>> seen;
    for (const auto& m : movedObjects())
        if (m.page == "page2_3_3_M") seen[std::string(m.object)] = framesOf(m.frames);
    EXPECT_EQ(seen.size(), kMarkers.size());
    for (const auto& name : kMarkers) EXPECT_EQ(seen[name], framesOf(kWindows)) << name;
}

}  // namespace
}  // namespace zv::content
