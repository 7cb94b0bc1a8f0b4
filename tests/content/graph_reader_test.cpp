/*
 * Checks the reader that, for a given frame, turns a frame count into a time marker, a point on a
 * graph, dashed guide lines and a moving body. The question builders supply tables of frame
 * windows, and GraphPage supplies a bare page with an object below and an object above the
 * markers. A test runs a table at a frame, then reads back marker positions, the commands held by
 * the drawn shapes and their place in the child order. Running several frames on one page matters
 * in some tests, because drawings and line thickness carry over from run to run.
 */
#include "content/graph_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/question_script.hpp"  // its helpers share the namespace: the names must not clash
#include "drawing/drawing_page.hpp"
#include "stage/clip.hpp"
#include "stage/graphics.hpp"
#include "stage/text_field.hpp"

namespace zv::content {
namespace {

namespace cmd = stage::cmd;
using drawing::Curve;

// The values of the position-time questions, with the windows these tests read.
const Curve kGraph7{1196.7, 485.7, 1251.7, 482, 1314.2, 566.75, 1353.35, 672.6};
const Curve kGraph8{1177, 1027.8, 1263.6, 713.45, 1307.2, 1031.65, 1385.95, 1122.6};
const Curve kGraph9{42.4, 350.15, 162.95, -7.8, 127.35, 405.55, 288.3, 453.15};
// Graphs A and B write each end point twice, so they run straight. At x 42.5 graph A has dropped
// 1.5 × 206.85 / 190.7, about 1.63, from 1019.4, which gives the 1017.77 expected below.
const Curve kGraphA{41, 1019.4, 41, 1019.4, 231.7, 812.55, 231.7, 812.55};
const Curve kGraphB{41.15, 695.4, 41.15, 695.4, 221.55, 993.45, 221.55, 993.45};

// The count still holds on frame `rise` and first moves on the frame after it; `stop` is the last
// frame that counts. With (327, 350, 440, 494) it is 0 through 350, 1 at 351, 90 at 440 and 90 up
// to 494. A nonzero `from` shifts all three stages alike.
Ramp holdRiseHold(int first, int rise, int stop, int last, double from = 0) {
    return {holdCount(first, rise, from), riseCount(rise + 1, stop, rise, from),
            holdCount(stop + 1, last, from + stop - rise)};
}

// Time runs along x from 1197 at 1.7 units a count, so the full 90 counts end at 1350. The
// position axis is at 1196, one unit left of that start, so even the first hold has a horizontal
// guide line of length 1.
GraphReader question7() {
    GraphReader r{"Neshangar", 1197, 538, 1196, 1, 610, {}};
    r.windows = {
        {{327, 494}, holdRiseHold(327, 350, 440, 494), 1.7, 2196, 0, {{"CurveCircle", kGraph7}}}};
    return r;
}

// Both windows read the same graph, but the second moves 1 unit a count instead of 2.32 and lowers
// the point by an offset of 1. The offset reaches the body too: 3452 − 1.686 × 1028.34 gives
// 1718.22, against 1719.90 without it.
GraphReader question8() {
    GraphReader r{"Neshangar", 1177, 1079, 1177, 1.686, 1116, {}};
    r.windows = {
        {{327, 494}, holdRiseHold(327, 350, 440, 494), 2.32, 3452, 0, {{"CurveCircle", kGraph8}}},
        {{568, 697}, holdRiseHold(568, 591, 661, 697), 1, 3452, 1, {{"CurveCircle", kGraph8}}}};
    return r;
}

// Two rises with a pause between them. The second rise takes 77 as its start, so the count goes on
// without a jump: 1354 − 1353 + 77 is 78, and 1520 gives 244, the value of the last hold.
const Ramp kQuestion9Window4 = {
    holdCount(1197, 1209, 0), riseCount(1210, 1286, 1209), holdCount(1287, 1353, 77),
    riseCount(1354, 1520, 1353, 77), holdCount(1521, 1642, 244)};

// The second window starts its count at 77, which puts the marker back at 42.5 + 77 = 119.5, where
// the pause in the first window holds it. Its constant is 1110 instead of 1117, so the same graph
// point puts the body 7 units further left.
GraphReader question9() {
    GraphReader r{"Neshangar", 42.5, 399, 42.5, 1.56, 460, {}};
    r.windows = {{{1197, 1642}, kQuestion9Window4, 1, 1117, 0, {{"CurveCircle", kGraph9}}},
                 {{1867, 2016},
                  holdRiseHold(1867, 1890, 1987, 2016, 77),
                  1,
                  1110,
                  0,
                  {{"CurveCircle", kGraph9}}}};
    return r;
}

GraphReader question10() {
    GraphReader r{"Neshangar", 42.5, 894, 42.5, 1.81, 1085, {}};
    r.windows = {{{2068, 2155},
                  holdRiseHold(2068, 2080, 2140, 2155),
                  2.9,
                  2080,
                  0,
                  {{"CurveCircle", kGraphA, 0xFF6600}}},
                 {{2348, 2446},
                  holdRiseHold(2348, 2360, 2420, 2446),
                  2.9,
                  2082,
                  0,
                  {{"CurveCircle", kGraphB, 0xFF00CC}}},
                 {{2898, 2997},
                  holdRiseHold(2898, 2910, 2970, 2997),
                  2.9,
                  2082,
                  0,
                  {{"CurveCircle1", kGraphB, 0xFF00CC}, {"CurveCircle", kGraphA, 0xFF6600}}}};
    return r;
}

// Every object gets the same span, 2 to 3000, so whichever frame a test visits, the set of objects
// is the same.
stage::AuthoredObject placed(std::string name, std::function<stage::ObjectPtr()> make) {
    return {std::move(name), 2, 3000, std::move(make)};
}

// A question page off any stage: going to a frame places its objects and runs no
// script. Its art lies under the markers and a top object over them.
struct GraphPage {
    std::shared_ptr<drawing::DrawingPage> page;

    // `leftOut` can name DirectViewV or a marker; the objects below and above them are always
    // there. `directView` is the text DirectViewV starts with, and the default "1" leaves guide
    // lines one unit wide.
    explicit GraphPage(const std::set<std::string>& leftOut = {}, std::string directView = "1") {
        auto t = std::make_shared<stage::Timeline>();
        t->totalFrames = 3000;
        auto shape = [] { return std::make_shared<stage::Shape>(); };
        // The objects are listed from bottom to top. This one must come first and "top" last, or
        // the checks that lines sink to index 0 and bodies rise to the highest index would prove
        // nothing.
        t->objects.push_back(placed("axes", shape));
        if (!leftOut.count("DirectViewV"))
            t->objects.push_back(placed("DirectViewV", [directView] {
                // The text is captured by value because the timeline keeps this factory after the
                // constructor's argument is gone.
                auto f = std::make_shared<stage::TextField>();
                f->setText(directView);
                return f;
            }));
        for (const char* m : {"Neshangar", "CurveCircle", "CurveCircle1"})
            if (!leftOut.count(m))
                t->objects.push_back(placed(m, [] {
                    // Markers start out parked, so a marker that no run has moved reads the same
                    // as one the reader has put away.
                    auto s = std::make_shared<stage::Shape>();
                    s->setX(kParkingPosition.x);
                    s->setY(kParkingPosition.y);
                    return s;
                }));
        t->objects.push_back(placed("top", shape));
        page = std::make_shared<drawing::DrawingPage>(t, player::PageEnvironment{});
        page->enterFirstFrame();
    }

    // The order is needed: going to the frame places the objects, the width is then taken from
    // DirectViewV, and the reader draws with that width. Calling this again on the same page keeps
    // its earlier drawings and thickness, as a jump of the playhead would.
    void run(const GraphReader& r, int frame) {
        page->gotoAndStop(frame);
        setGuideLineWidth(*page);
        runGraphReader(*page, r);
    }
    // The marker must be on the page; for one that was left out, ask wasPlaced instead.
    stage::Point marker(const char* name) const {
        auto m = page->placed(name);
        return {m->x(), m->y()};
    }
    // Null when no such line is live. A line of length zero is still live, with no dashes in its
    // commands.
    std::shared_ptr<stage::Shape> line(int i) const { return page->drawings.LineShape.live(*page, i); }
    std::shared_ptr<stage::Shape> circle(int i) const { return page->drawings.CircleShape.live(*page, i); }
    // Index 0 is the bottom of the page and numChildren() - 1 the top.
    int at(const stage::DisplayObject& d) const { return page->childIndex(d); }
};

struct Disc {
    cmd::Circle at;
    std::uint32_t color;
};

// If a shape held several fills or circles, the last of each would win. A shape with neither gives
// zeros, which the radius check of 20 would catch.
Disc discOf(const stage::Shape& s) {
    Disc d{};
    for (const auto& c : s.graphics().commands()) {
        if (auto* f = std::get_if<cmd::BeginFill>(&c)) d.color = f->color;
        if (auto* k = std::get_if<cmd::Circle>(&c)) d.at = *k;
    }
    return d;
}

// Every point of a line's dashes, in drawing order.
std::vector<stage::Point> dashPoints(const stage::Shape& s) {
    // Each dash adds two points, its start and its end, so a line of a single dash gives two and
    // an empty line none.
    std::vector<stage::Point> out;
    for (const auto& c : s.graphics().commands()) {
        if (auto* m = std::get_if<cmd::MoveTo>(&c)) out.push_back({m->x, m->y});
        if (auto* l = std::get_if<cmd::LineTo>(&c)) out.push_back({l->x, l->y});
    }
    return out;
}

double distance(stage::Point a, stage::Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The dashes begin at `from` and the last one ends at `to` or in the gap before it.
void expectGuideLine(const GraphPage& g, int index, stage::Point from, stage::Point to,
                     const std::string& what) {
    auto l = g.line(index);
    // A fatal check leaves only this helper; the calling test goes on with its next statement.
    ASSERT_NE(l, nullptr) << what;
    auto pts = dashPoints(*l);
    ASSERT_FALSE(pts.empty()) << what;
    EXPECT_NEAR(pts.front().x, from.x, 0.005) << what;
    EXPECT_NEAR(pts.front().y, from.y, 0.005) << what;
    // With dashes and gaps of 1, a line of length 1.6 draws 0 to 1 and stops 0.6 short, so up to
    // one unit may be missing at the end. The next check makes sure that the last dash does not
    // run past `to`.
    EXPECT_LE(distance(pts.back(), to), 1 + 1e-9) << what;
    EXPECT_LE(distance(pts.back(), from), distance(from, to) + 1e-9) << what;
}

// The frames sit on both sides of each change of stage, where a count that is off by one would
// show.
TEST(GraphReader, CountHoldsRisesOneAFrameAndHolds) {
    struct Case {
        int frame;
        double count;
    } cases[] = {
        {1197, 0},  {1209, 0},  {1210, 1},   {1286, 77},  {1287, 77},
        {1353, 77}, {1354, 78}, {1520, 244}, {1642, 244}, {1700, 244},  // past the last stage: held
        {1100, 0},                                                      // before the first: its start
    };
    for (const auto& c : cases)
        EXPECT_EQ(rampValue(kQuestion9Window4, c.frame), c.count) << "frame " << c.frame;
}

TEST(GraphReader, MarkersAndBodyStandWhereTheWorkedPositionsPutThem) {
    struct Case {
        const char* what;
        GraphReader reader;
        int frame;
        double myT;
        stage::Point time, point;
        double bodyX, bodyY;
        std::uint32_t color;
    } cases[] = {
        {"7, first hold", question7(), 327, 0, {1197, 538}, {1197, 485.68}, 1710.32, 610, 0xFF6600},
        {"7, at the graph's end",
         question7(),
         441,
         90,
         {1350, 538},
         {1350, 663.81},
         1532.19,
         610,
         0xFF6600},
        {"8, on the position axis",
         question8(),
         327,
         0,
         {1177, 1079},
         {1177, 1027.34},
         1719.90,
         1116,
         0xFF6600},
        {"8, offset 1",
         question8(),
         568,
         0,
         {1177, 1079},
         {1177, 1028.34},
         1718.22,
         1116,
         0xFF6600},
        {"8, offset 1 near the top",
         question8(),
         661,
         70,
         {1247, 1079},
         {1247, 893.24},
         1946.00,
         1116,
         0xFF6600},
        {"9, window 4 held at 119.5",
         question9(),
         1300,
         77,
         {119.5, 399},
         {119.5, 205.66},
         796.16,
         460,
         0xFF6600},
        {"9, window 4 moving on",
         question9(),
         1354,
         78,
         {120.5, 399},
         {120.5, 205.86},
         795.86,
         460,
         0xFF6600},
        {"9, window 6 with c 1110",
         question9(),
         1867,
         77,
         {119.5, 399},
         {119.5, 205.66},
         789.16,
         460,
         0xFF6600},
        {"10, body A with c 2080",
         question10(),
         2068,
         0,
         {42.5, 894},
         {42.5, 1017.77},
         237.85,
         1085,
         0xFF6600},
        {"10, body B", question10(), 2348, 0, {42.5, 894}, {42.5, 697.67}, 819.22, 1085, 0xFF00CC},
        {"10, window 2's end",
         question10(),
         2446,
         60,
         {216.5, 894},
         {216.5, 985.09},
         298.99,
         1085,
         0xFF00CC},
    };
    for (const auto& c : cases) {
        // A new page for each case, so that no drawing or marker left by the case before can
        // satisfy a check.
        GraphPage g;
        g.run(c.reader, c.frame);
        // Compared exactly, since MyT counts whole frames; the positions need a tolerance because
        // the expected values are rounded to two decimals.
        EXPECT_EQ(g.page->drawings.MyT, c.myT) << c.what;
        EXPECT_NEAR(g.marker("Neshangar").x, c.time.x, 0.005) << c.what;
        EXPECT_NEAR(g.marker("Neshangar").y, c.time.y, 0.005) << c.what;
        EXPECT_NEAR(g.marker("CurveCircle").x, c.point.x, 0.005) << c.what;
        EXPECT_NEAR(g.marker("CurveCircle").y, c.point.y, 0.005) << c.what;
        // Pt is the graph's point; the marker adds the offset.
        double offset = windowAt(c.reader, c.frame)->offset;
        EXPECT_NEAR(g.page->drawings.Pt.y + offset, c.point.y, 0.005) << c.what;
        auto body = g.circle(1);
        ASSERT_NE(body, nullptr) << c.what;
        Disc d = discOf(*body);
        EXPECT_NEAR(d.at.x, c.bodyX, 0.005) << c.what;
        EXPECT_EQ(d.at.y, c.bodyY) << c.what;
        EXPECT_EQ(d.at.radius, 20) << c.what;
        EXPECT_EQ(d.color, c.color) << c.what;
        EXPECT_EQ(g.at(*body), g.page->numChildren() - 1) << c.what << ": the body is on top";
    }
}

TEST(GraphReader, GuideLinesRunDashedFromTheAxesToThePointAtTheBottomOfThePage) {
    GraphPage g;
    g.run(question7(), 400);  // MyT 50: x 1282, just past the graph's crossing of the time axis
    stage::Point time = g.marker("Neshangar"), point = g.marker("CurveCircle");
    EXPECT_NEAR(time.x, 1282, 1e-9);
    EXPECT_GT(point.y, time.y);
    expectGuideLine(g, 1, time, point, "vertical, from the time axis");
    // This line starts at the position axis, 1196, and not at 1197 where the time count begins.
    expectGuideLine(g, 2, {1196, point.y}, point, "horizontal, from the position axis");
    // The later line ends up beneath the earlier one, and both lie under the page's own art.
    EXPECT_EQ(g.at(*g.line(2)), 0);
    EXPECT_EQ(g.at(*g.line(1)), 1);
    for (int i : {1, 2}) {
        auto& cmds = g.line(i)->graphics().commands();
        // The style has to be the first command, ahead of the dashes it applies to.
        auto* style = std::get_if<cmd::LineStyle>(&cmds.front());
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->width, 1);
        EXPECT_EQ(style->color, 0xFF0000u);
        EXPECT_TRUE(g.line(i)->filters().empty()) << "no glow";
    }
    // Dash 1, gap 1: the one-unit line of the first hold is a single dash.
    g.run(question7(), 327);
    // The same page was just run at 400, where this line was much longer, so finding exactly two
    // points also shows that a new run replaces the old dashes.
    auto pts = dashPoints(*g.line(2));
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(pts[0].x, 1196, 1e-9);
    EXPECT_NEAR(pts[1].x, 1197, 1e-9);
}

// In question 8 the position axis and the start of the time count are both at x 1177. While the
// count holds at 0, the horizontal line therefore begins and ends at the same point.
TEST(GraphReader, ALineOfLengthZeroDrawsNothingAndStaysInItsTable) {
    GraphPage g;
    g.run(question8(), 340);  // the marker on the position axis
    auto l = g.line(2);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(dashPoints(*l).empty());
    EXPECT_FALSE(dashPoints(*g.line(1)).empty());
}

TEST(GraphReader, TheThirdWindowReadsBothGraphsAndBodyACoversBodyB) {
    GraphPage g;
    g.run(question10(), 2898);
    stage::Point time = g.marker("Neshangar"), b = g.marker("CurveCircle1"),
                 a = g.marker("CurveCircle");
    EXPECT_NEAR(b.y, 697.67, 0.005);
    EXPECT_NEAR(a.y, 1017.77, 0.005);
    // Pt is a single value for the page although two graphs are read, so the graph listed last
    // decides it.
    EXPECT_NEAR(g.page->drawings.Pt.y, a.y, 1e-9) << "Pt keeps graph A's point";
    expectGuideLine(g, 1, time, b, "up to graph B");
    expectGuideLine(g, 2, time, a, "down to graph A");
    EXPECT_TRUE(dashPoints(*g.line(3)).empty()) << "both points on the position axis";
    EXPECT_TRUE(dashPoints(*g.line(4)).empty());
    EXPECT_LT(g.at(*g.line(4)), g.at(*g.line(3)));
    Disc bodyB = discOf(*g.circle(1)), bodyA = discOf(*g.circle(2));
    EXPECT_NEAR(bodyB.at.x, 819.22, 0.005);
    EXPECT_EQ(bodyB.color, 0xFF00CCu);
    EXPECT_NEAR(bodyA.at.x, 239.85, 0.005);
    EXPECT_EQ(bodyA.color, 0xFF6600u);
    EXPECT_EQ(g.at(*g.circle(2)), g.page->numChildren() - 1);
    EXPECT_EQ(g.at(*g.circle(1)), g.page->numChildren() - 2);

    // The bodies pass each other between MyT 40 and 41.
    g.run(question10(), 2950);
    // The marker is at x 158.5 on this frame and 161.4 on the next, and the two graphs cross in
    // between: A goes from about 892 to 889, B from about 889 to 894. A larger y puts a body
    // further left, so the bodies swap sides.
    EXPECT_LT(discOf(*g.circle(2)).at.x, discOf(*g.circle(1)).at.x);
    g.run(question10(), 2951);
    EXPECT_GT(discOf(*g.circle(2)).at.x, discOf(*g.circle(1)).at.x);
    expectGuideLine(g, 3, {42.5, g.marker("CurveCircle1").y}, g.marker("CurveCircle1"),
                    "across to graph B");
    expectGuideLine(g, 4, {42.5, g.marker("CurveCircle").y}, g.marker("CurveCircle"),
                    "across to graph A");
}

TEST(GraphReader, OutsideItsWindowsEveryMarkerIsParkedAndEveryDrawingRemoved) {
    GraphPage g;
    // This window reads two graphs, so the page now holds everything the reader can leave here:
    // four lines and two bodies.
    g.run(question10(), 2997);
    ASSERT_NE(g.circle(2), nullptr);
    // A jump back into window 1 leaves what only window 3 draws where it was.
    g.run(question10(), 2100);
    EXPECT_NE(g.line(3), nullptr);
    EXPECT_NE(g.line(4), nullptr);
    EXPECT_NE(g.circle(2), nullptr);
    EXPECT_NE(g.marker("CurveCircle1").x, kParkingPosition.x);
    int before = g.page->numChildren();
    // Frame 2156 is the first one after window 1, so the clearing has to happen on that very
    // frame. It must also reach the lines, body and marker that window 1 itself never uses.
    g.run(question10(), 2156);
    for (const char* m : {"Neshangar", "CurveCircle", "CurveCircle1"}) {
        EXPECT_EQ(g.marker(m).x, -100) << m;
        EXPECT_EQ(g.marker(m).y, -100) << m;
    }
    EXPECT_EQ(g.page->drawings.LineShape.size(), 0u);
    EXPECT_EQ(g.page->drawings.CircleShape.size(), 0u);
    // Four lines and two bodies go; the parked markers remain children of the page.
    EXPECT_EQ(g.page->numChildren(), before - 6);
    // On the next window's first frame all is drawn anew.
    g.run(question10(), 2348);
    EXPECT_NE(g.circle(1), nullptr);
    EXPECT_EQ(g.line(3), nullptr);
}

TEST(GraphReader, GuideLinesTurnThreeWideAfterOneRunInDeviceViewAndStaySo) {
    GraphPage g;
    g.run(question7(), 400);
    EXPECT_EQ(g.page->drawings.Thickness, 1);
    // Text "0" switches the thickness to 3. Going back to "1" does not undo it, so the three runs
    // must share one page and keep this order.
    g.page->setFieldText("DirectViewV", "0");
    g.run(question7(), 401);
    EXPECT_EQ(g.page->drawings.Thickness, 3);
    g.page->setFieldText("DirectViewV", "1");
    g.run(question7(), 402);
    EXPECT_EQ(g.page->drawings.Thickness, 3);
    auto* style = std::get_if<cmd::LineStyle>(&g.line(1)->graphics().commands().front());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->width, 3);
}

// Positions are worked out from where a marker should stand, not read back from the page, so the
// lines and bodies match those of a complete page whichever object is absent. Frame 2930 gives a
// count of 20, where all four lines have some length.
TEST(GraphReader, AMarkerThePageLacksCostsOnlyItsOwnStep) {
    for (const char* missing : {"Neshangar", "CurveCircle", "CurveCircle1", "DirectViewV"}) {
        SCOPED_TRACE(missing);
        GraphPage whole, lacking({missing});
        whole.run(question10(), 2930);
        EXPECT_NO_THROW(lacking.run(question10(), 2930));
        for (int i : {1, 2, 3, 4}) {
            ASSERT_NE(lacking.line(i), nullptr) << "line " << i;
            auto want = dashPoints(*whole.line(i)), got = dashPoints(*lacking.line(i));
            ASSERT_EQ(got.size(), want.size()) << "line " << i;
            EXPECT_EQ(got.front().x, want.front().x) << "line " << i;
            EXPECT_EQ(got.back().y, want.back().y) << "line " << i;
        }
        for (int i : {1, 2})
            EXPECT_EQ(discOf(*lacking.circle(i)).at.x, discOf(*whole.circle(i)).at.x);
        // Frame 3000 lies after the last window, so this run takes the path that parks the markers
        // and must skip the absent one as well.
        EXPECT_NO_THROW(lacking.run(question10(), 3000)) << "parking";
    }
}

TEST(GraphReader, MoveMarkerAnswersWhereTheMarkerStands) {
    GraphPage g({"CurveCircle1"});
    g.page->gotoAndStop(786);
    stage::Point p = moveMarker(*g.page, "Neshangar", 1920, 640);
    EXPECT_EQ(g.marker("Neshangar").x, 1920);
    EXPECT_EQ(p.y, 640);
    // This marker was left out, so the answer can only be the position that was asked for. That
    // return value is what lets the later steps go on without the marker, and the call does not
    // create it.
    p = moveMarker(*g.page, "CurveCircle1", 1920, 523);
    EXPECT_EQ(p.x, 1920);
    EXPECT_EQ(p.y, 523);
    EXPECT_FALSE(g.page->wasPlaced("CurveCircle1"));
}

}  // namespace
}  // namespace zv::content
