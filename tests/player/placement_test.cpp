/*
 * Checks where a page ends up on the stage, on a desktop and on a phone. The pure functions
 * monitorPlacement and fitToPhone run first against tables of worked numbers. Fixture tests then
 * drive a real page through its start or AdjustScreen and read the same results from the clip, its
 * fields and its placed buttons. In those tests the display sizes must be set after build, which
 * makes a new stage with a 2050 by 1325 display, and before start, which places the page.
 */
#include <gtest/gtest.h>

#include "player/desktop_placement.hpp"
#include "player/phone_fitting.hpp"
#include "player_fixture.hpp"

namespace zv::player {
namespace {

using testing::PlayerFixture;

TEST(MonitorPlacement, WorkedScreens) {
    struct Case {
        double w, h;
        bool external;
        double x, width, y, height;
    };
    // Row one, traced: the region is 4000 by 2800 of a 4500 by 3000 page. Fitting 2800 to the
    // stage height 1325 gives 1325 * 3000 / 2800 = 1419.6429. The width is 1325 * 1920 / 1080 *
    // 4500 / 4000 = 2650, and x is -250 * 2650 / 4500 = -147.2222. The External flag moves x
    // alone. The two narrow screens hold the region to the stage width 2050 instead, so the page
    // is 2050 * 4500 / 4000 = 2306.25 wide.
    const Case cases[] = {
        {1920, 1080, false, -147.2222, 2650, -47.3214, 1419.6429},
        {1920, 1080, true, -299.6667, 2650, -47.3214, 1419.6429},
        {2560, 1080, true, -742.2222, 3533.3333, -47.3214, 1419.6429},
        {1440, 960, true, -128.125, 2306.25, -48.8095, 1464.2857},  // exactly 3:2 is narrow: no offset
        {1280, 1024, false, -128.125, 2306.25, -58.5714, 1757.1429},
    };
    const ContentRegion region{250, 4250, 100, 2900};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << (c.external ? " External" : ""));
        auto p = monitorPlacement(c.w, c.h, c.external, region);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x, c.x, 1e-4);
        EXPECT_NEAR(p->width, c.width, 1e-4);
        EXPECT_NEAR(p->y, c.y, 1e-4);
        EXPECT_NEAR(p->height, c.height, 1e-4);
    }
}

TEST(MonitorPlacement, ARegionWithoutWidthOrHeightHasNone) {
    // Coinciding edges and reversed edges both give an empty result, so a caller must test it
    // before reading a placement.
    EXPECT_FALSE(monitorPlacement(1920, 1080, false, {250, 250, 100, 2900}));
    EXPECT_FALSE(monitorPlacement(1920, 1080, false, {250, 4250, 100, 100}));
    EXPECT_FALSE(monitorPlacement(1920, 1080, false, {4250, 250, 100, 2900}));
    EXPECT_FALSE(monitorPlacement(1920, 1080, false, {}));
}

// Runs the page itself on a 1920 by 1080 External display, so the monitor view should repeat the
// second row of the table above.
class DesktopPlacement : public PlayerFixture {
protected:
    // A desktop page whose monitor region is 250..4250 by 100..2900.
    void make(std::map<std::string, std::string> settings) {
        testing::BookSpec book;
        book.rootMobile = "0";
        book.question.monitor = {250, 4250, 100, 2900};
        book.question.settings = std::move(settings);
        build(book);
        stage().display().screenResolution = {1920, 1080};
        stage().display().playerKind = "External";
        start(question());
    }
    // Work goes through the scheduler's guard, so an exception in AdjustScreen does not surface
    // here: the fixture's clear() finds it by comparing the failure count with expectedFailures.
    void place() { run([&] { question().AdjustScreen(); }); }
};

TEST_F(DesktopPlacement, TheMonitorViewFitsTheRegionAtStart) {
    make({{"DirectViewV", "1"}});
    auto& q = question();
    EXPECT_NEAR(q.x(), -299.6667, 1e-4);
    EXPECT_NEAR(q.width(), 2650, 1e-4);
    EXPECT_NEAR(q.y(), -47.3214, 1e-4);
    EXPECT_NEAR(q.height(), 1419.6429, 1e-4);
    EXPECT_EQ(q.PlayingMode, 1);
    EXPECT_EQ(q.wRes, 1920);
}

TEST_F(DesktopPlacement, TheDeviceViewTakesTheRecordOrTheStartPosition) {
    struct Case {
        const char* what;
        const char* type;
        double left;
        double x, y, w, h;
    };
    // Types 1 and 2 read the record (XL, YL or XR, YR), types 4 and 5 the start fields (m_XLinit,
    // m_YLinit or m_XRinit, m_YRinit). Left picks the side, and the size comes from WidthL,
    // HeightL or WidthR, HeightR for every type here.
    const Case cases[] = {
        {"type 1, left copy: the record's place", "L", 1, 120, 80, 1600, 1000},
        {"type 4, right copy: its own start place", "P", 0, 2300, 40, 1500, 900},
        {"type 5, left copy", "E", 1, 10, 20, 1600, 1000},
        {"type 2, right copy", "R", 0, 300, 90, 1500, 900},
        {"type 0 keeps its place and takes its size", "x", 1, 0, 0, 1600, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make({{"DirectViewV", "0"}, {"m_Type", c.type}});
        // Each make() destroys the previous book, so the page reference has to be taken again in
        // every round.
        auto& q = question();
        q.XL = 120;
        q.YL = 80;
        q.XR = 300;
        q.YR = 90;
        q.Left = c.left;
        place();
        EXPECT_EQ(q.x(), c.x);
        EXPECT_EQ(q.y(), c.y);
        EXPECT_DOUBLE_EQ(q.width(), c.w);
        EXPECT_DOUBLE_EQ(q.height(), c.h);
    }
}

TEST_F(DesktopPlacement, AppliesOnlyWhatChanged) {
    make({{"DirectViewV", "0"}});
    auto& q = question();
    // Before any record the position is 0, as last applied: only the size went.
    EXPECT_EQ(q.Xs, 0);
    EXPECT_EQ(q.Ws, 1600);
    // These two writes bypass the placement and serve as markers. AdjustScreen compares new values
    // with the last applied ones, such as Xs and Ws, not with the clip's live x and scale, so both
    // survive an unchanged call.
    q.setX(55);
    q.setScaleX(2);
    place();  // nothing changed since the start's placement
    EXPECT_EQ(q.x(), 55);
    EXPECT_EQ(q.scaleX(), 2);
    q.setFieldText("WidthL", "900");
    place();  // the width alone changed
    EXPECT_EQ(q.x(), 55);
    // The new width replaces the marker scale of 2: 900 on a page 4500 wide is a scale of 0.2.
    EXPECT_DOUBLE_EQ(q.width(), 900);
}

TEST_F(DesktopPlacement, OtherViewsWriteOnlyThePlayingMode) {
    make({{"DirectViewV", "2"}, {"m_Type", "R"}});
    auto& q = question();
    EXPECT_EQ(q.PlayingMode, 2);
    EXPECT_EQ(q.scaleX(), 1);
    EXPECT_EQ(q.Ws, 0);
}

TEST_F(DesktopPlacement, AnEmptyRegionKeepsTheLastPlacement) {
    make({{"DirectViewV", "0"}});
    auto& q = question();
    // The start in device view applied 1600. Switching to the monitor view makes the next call
    // depend on the region, which the following line empties.
    q.setFieldText("DirectViewV", "1");
    q.rightSide = q.leftSide;  // the two markers coincide
    place();
    EXPECT_EQ(q.Ws, 1600);
    EXPECT_DOUBLE_EQ(q.width(), 1600);
    EXPECT_EQ(q.wRes, 1920);
}

TEST_F(DesktopPlacement, APhonePageIsNotPlaced) {
    testing::BookSpec book;
    build(book);
    auto& q = question();
    start(q);
    // A marker value: the desktop views write PlayingMode, so a 9 that survives shows the phone
    // page left it alone.
    q.PlayingMode = 9;
    double x = q.x();
    place();
    EXPECT_EQ(q.PlayingMode, 9);
    EXPECT_EQ(q.x(), x);
}

// ---- phone fitting ----

struct FitCase {
    const char* what;
    // The physical screen, which decides the layout and the margin. The scale and position come
    // from the 2050 by 1325 stage instead.
    double sw, sh;
    bool menu;
    // Marker positions as authored; the fractions are cut off before use, so 750.5 counts as 750.
    double leftX, rightX, upY, downY;
    bool wide;
    // The margin before widening, and the units then added to each side of the region to bring a
    // margin below 40 up to 40.
    std::int32_t firstMargin, widening;
    // The region's edges after widening, which the scale, the position and the controls are all
    // based on.
    double l, r, u, d, scale, x, y;
    std::int32_t margin;
    std::vector<double> buttonX, buttonY;  // one value: the same for all five
    double buttonW, buttonH, trackX, trackY, trackW, trackH;
};

// Fourth row, traced: 2048 / 1536 is below 2050 / 1325, so the layout is tall. The first margin is
// (3000 * 0.75 - 2200) / 2 = 25, and 15 more units per side make the region 3030 by 2230. The
// final margin is (2272.5 - 2230) / 2, cut to 21, and the scale is 1325 / 2230 = 0.594170.
const FitCase kFitCases[] = {
    {"phone, portrait", 1080, 2340, false, 750.5, 3750.5, 400.75, 2600.25, false, 2150, 0, 750, 3750, 400, 2600,
     0.602273, -330.11, -240.91, 2150, {837, 1437, 2037, 2637, 3237}, {2628}, 420, 62, 1350, 310, 1800, 10},
    {"phone, landscape", 2340, 1080, false, 750.5, 3750.5, 400.75, 2600.25, true, 883, 0, 750, 3750, 400, 2600,
     0.602273, -330.11, -240.91, 883, {660}, {437.4, 877.4, 1317.4, 1757.4, 2197.4}, 62, 374, 3830, 620, 10, 1760},
    {"tablet, portrait", 1536, 2048, false, 750.5, 3750.5, 400.75, 2600.25, false, 900, 0, 750, 3750, 400, 2600,
     0.602273, -330.11, -240.91, 900, {837, 1437, 2037, 2637, 3237}, {2628}, 420, 62, 1350, 310, 1800, 10},
    // The widening lowers the margin further on a tall layout of a wide screen.
    {"tablet, landscape", 2048, 1536, false, 750.5, 3750.5, 400.75, 2600.25, false, 25, 15, 735, 3765, 385, 2615,
     0.594170, -311.88, -228.76, 21, {822.87, 1428.87, 2034.87, 2640.87, 3246.87}, {2615}, 424.2, 21, 1341, 364,
     1818, 10},
    {"phone, landscape, region wider than the screen", 2340, 1080, false, 750, 3750, 900, 2100, true, -200, 240,
     510, 3990, 660, 2340, 0.589080, -300.43, -221.12, 80, {430}, {688.56, 1024.56, 1360.56, 1696.56, 2032.56}, 62,
     285.6, 4060, 828, 10, 1344},
};

TEST(PhoneFitting, WorkedScreens) {
    for (const auto& c : kFitCases) {
        SCOPED_TRACE(c.what);
        PhoneFit f = fitToPhone({c.sw, c.sh, 2050, 1325}, c.leftX, c.rightX, c.upY, c.downY, c.menu);
        ASSERT_TRUE(f.usable);
        EXPECT_EQ(f.wide, c.wide);
        EXPECT_EQ(f.firstMargin, c.firstMargin);
        EXPECT_EQ(f.widening, c.widening);
        EXPECT_EQ(f.left, c.l);
        EXPECT_EQ(f.right, c.r);
        EXPECT_EQ(f.up, c.u);
        EXPECT_EQ(f.down, c.d);
        EXPECT_NEAR(f.scale, c.scale, 1e-6);
        // The table gives positions to two decimals, hence the wider tolerance.
        EXPECT_NEAR(f.x, c.x, 0.005);
        EXPECT_NEAR(f.y, c.y, 0.005);
        EXPECT_EQ(f.margin, c.margin);
        ASSERT_TRUE(f.laidOut);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(f.buttons[i].x, c.buttonX[c.buttonX.size() == 1 ? 0 : i], 1e-9) << "button " << i;
            EXPECT_NEAR(f.buttons[i].y, c.buttonY[c.buttonY.size() == 1 ? 0 : i], 1e-9) << "button " << i;
            EXPECT_NEAR(f.buttons[i].width, c.buttonW, 1e-9);
            EXPECT_NEAR(f.buttons[i].height, c.buttonH, 1e-9);
        }
        EXPECT_NEAR(f.track.x, c.trackX, 1e-9);
        EXPECT_NEAR(f.track.y, c.trackY, 1e-9);
        EXPECT_NEAR(f.track.width, c.trackW, 1e-9);
        EXPECT_NEAR(f.track.height, c.trackH, 1e-9);
        // The region lies centred on the display.
        EXPECT_NEAR(f.x + f.left * f.scale + (f.right - f.left) * f.scale / 2, 1025, 1e-9);
    }
}

TEST(PhoneFitting, MarginEdges) {
    // A menu gets the scale and the centring only.
    PhoneFit menu = fitToPhone({2340, 1080, 2050, 1325}, 750.5, 3750.5, 400.75, 2600.25, true);
    EXPECT_EQ(menu.margin, 0);
    EXPECT_EQ(menu.widening, 0);
    EXPECT_FALSE(menu.laidOut);
    EXPECT_NEAR(menu.scale, 0.602273, 1e-6);
    // Equal proportions take the wide layout.
    EXPECT_TRUE(fitToPhone({2050, 1325, 2050, 1325}, 0, 2050, 0, 1325, false).wide);
    // A first margin of exactly 40 is kept; 39 widens by 1. Wide layout, H 1000:
    // m = (1000 * 2 - W) / 2.
    EXPECT_EQ(fitToPhone({2000, 1000, 2050, 1325}, 0, 1920, 0, 1000, false).widening, 0);
    // Here m = (2000 - 1922) / 2 = 39, one short of 40.
    EXPECT_EQ(fitToPhone({2000, 1000, 2050, 1325}, 0, 1922, 0, 1000, false).widening, 1);
    // Tall layout on a screen of 3:2: each unit of widening lowers the margin by a third.
    // A layout margin of 0 keeps the buttons 20 high, reaching 20 into the region;
    // a negative one puts them inside it.
    PhoneFit zero = fitToPhone({1500, 1000, 2050, 1325}, 0, 1500, 0, 980, false);
    EXPECT_FALSE(zero.wide);
    // (1000 - 980) / 2 = 10, so 30 units go on each side. The region becomes 1560 by 1040, exactly
    // the screen's 3:2, which leaves no margin.
    EXPECT_EQ(zero.firstMargin, 10);
    EXPECT_EQ(zero.margin, 0);
    EXPECT_EQ(zero.buttons[0].height, 20);
    EXPECT_EQ(zero.buttons[0].y, zero.down - 20);
    PhoneFit inside = fitToPhone({1500, 1000, 2050, 1325}, 0, 1500, 0, 990, false);
    // The first margin of 5 widens by 35 to 1570 by 1060. Then (1046.67 - 1060) / 2 = -6.67 is cut
    // toward zero to -6, not rounded down to -7.
    EXPECT_EQ(inside.margin, -6);
    EXPECT_EQ(inside.buttons[0].y, inside.down - 20 - 6);
    EXPECT_EQ(inside.track.y, inside.up + 6);
}

TEST(PhoneFitting, MarkersOutOfOrderAreUnusable) {
    EXPECT_FALSE(fitToPhone({1080, 2340, 2050, 1325}, 3750, 750, 400, 2600, false).usable);
    // 400 and 400.5 are in order, but both cut to 400 and leave a region without height.
    EXPECT_FALSE(fitToPhone({1080, 2340, 2050, 1325}, 750, 3750, 400, 400.5, false).usable);
    EXPECT_FALSE(fitToPhone({0, 0, 2050, 1325}, 750, 3750, 400, 2600, false).usable);
}

class PhoneFittingOnPage : public PlayerFixture {
protected:
    void make(testing::Region mobile, double sw, double sh) {
        testing::BookSpec book;
        book.question.mobile = mobile;
        build(book);
        stage().display().screenResolution = {sw, sh};
        stage().display().fullScreenSize = {sw, sh};
        start(question());
    }
};

TEST_F(PhoneFittingOnPage, LaysOutTheButtonsAndTheTrack) {
    make({750.5, 3750.5, 400.75, 2600.25}, 2340, 1080);
    auto& q = question();
    EXPECT_EQ(q.leftSide, 750);
    EXPECT_EQ(q.downSide, 2600);
    EXPECT_EQ(q.hashie, 883);
    // In the wide layout m_width carries the margin, the same number as hashie; the tall layout
    // keeps the full-screen width there.
    EXPECT_EQ(q.fieldText("m_width"), "883");
    EXPECT_NEAR(q.scaleX(), 0.602273, 1e-6);
    EXPECT_EQ(q.scaleY(), q.scaleX());
    EXPECT_NEAR(q.x(), -330.11, 0.005);
    auto stop = q.placed("b_Stop");
    EXPECT_EQ(stop->x(), 660);
    // b_Stop takes the fifth and lowest place in the column of the wide layout.
    EXPECT_NEAR(stop->y(), 2197.4, 1e-9);
    EXPECT_NEAR(stop->width(), 62, 1e-9);
    EXPECT_NEAR(stop->height(), 374, 1e-9);
    auto track = q.placed("SliderMobile");
    EXPECT_NEAR(track->x(), 3830, 1e-9);
    EXPECT_NEAR(track->height(), 1760, 1e-9);
}

TEST_F(PhoneFittingOnPage, ATallLayoutLeavesTheFullScreenWidth) {
    make({750.5, 3750.5, 400.75, 2600.25}, 1080, 2340);
    EXPECT_EQ(question().fieldText("m_width"), "1080");
    EXPECT_EQ(question().fieldText("m_hight"), "2340");
    EXPECT_EQ(question().placed("b_Play")->y(), 2628);
}

TEST_F(PhoneFittingOnPage, MarkersOutOfOrderLeaveThePageWhereItStands) {
    make({3750, 750, 400, 2600}, 2340, 1080);
    auto& q = question();
    EXPECT_EQ(q.scaleX(), 1);
    EXPECT_EQ(q.x(), 0);
    EXPECT_EQ(q.leftSide, 0);
    EXPECT_EQ(q.hashie, 0);
    // 1280 is where the fixture authored the button, 640 + 4 * 160, so an unusable fit moves
    // neither the page nor its controls.
    EXPECT_EQ(q.placed("b_Stop")->x(), 1280);
}

}  // namespace
}  // namespace zv::player
