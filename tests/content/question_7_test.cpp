// Question 7 on its shipped page, on a phone: the graph reader's three windows and
// the second figure frame by frame, how their drawings stack, what each variant
// leaves of them, and a page that lacks a marker of the second figure.

#include "content/question_7.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/book_rules.hpp"
#include "graph_pictures.hpp"
#include "stage/clip.hpp"
#include "stage/text_field.hpp"

namespace zv::content {
namespace {

using testing::expectGuideLine;
using testing::expectPoint;
using testing::framesOf;
using testing::kParked;
using testing::Picture;
using testing::Reading;

// The time axis, the position axis and the body line.
constexpr testing::ReaderPlaces kPlaces{538, 1196, 610};
const std::vector<std::string> kMarkers = {"Neshangar", "CurveCircle", "NeshangarD", "CurveCircleE",
                                           "CurveCircleD"};

// The time marker's x, the graph point's y and the body's x.
constexpr Reading kStart{1197, 485.68, 1710.32};  // every window's first hold
constexpr Reading kFirstStep{1198.70, 485.60, 1710.40};
constexpr Reading kPastCrossing{1282, 539.37, 1656.63};  // count 50, just below the time axis
constexpr Reading kEnd{1350, 663.81, 1532.19};

// The second figure: gone, guide line 3 alone, or guide lines 3 to 5.
enum class Figure { Gone, Up, Across };

struct Row {
    int frame;
    std::optional<Reading> reading;
    Figure figure = Figure::Gone;
};

// clang-format off
const std::vector<Row> kRows = {
    // window 1
    {326, {}}, {327, kStart}, {350, kStart}, {351, kFirstStep}, {400, kPastCrossing}, {440, kEnd}, {441, kEnd},
    {494, kEnd}, {495, {}},
    // window 2
    {656, {}}, {657, kStart}, {680, kStart}, {681, kFirstStep}, {770, kEnd}, {784, kEnd},
    // the second figure, between windows 2 and 3
    {785, {}}, {786, {}, Figure::Up}, {815, {}, Figure::Up}, {816, {}, Figure::Across},
    {905, {}, Figure::Across}, {906, {}},
    // window 3
    {1144, {}}, {1145, kStart}, {1243, kStart}, {1244, kFirstStep}, {1333, kEnd}, {1421, kEnd},
    {1422, {}},
};
// clang-format on

void expectFigure(const Picture& p, Figure f) {
    if (f == Figure::Gone) {
        expectPoint(p.markers.at("NeshangarD"), {-200, -100}, "NeshangarD aside");
        expectPoint(p.markers.at("CurveCircleE"), kParked, "upper point parked");
        expectPoint(p.markers.at("CurveCircleD"), kParked, "lower point parked");
        EXPECT_FALSE(p.lines.count(3) || p.lines.count(4) || p.lines.count(5))
            << "the figure's lines are gone";
        return;
    }
    expectPoint(p.markers.at("NeshangarD"), {1920, 640}, "NeshangarD");
    expectPoint(p.markers.at("CurveCircleE"), {1920, 523}, "upper point");
    expectPoint(p.markers.at("CurveCircleD"), {1920, 595}, "lower point");
    expectGuideLine(p, 3, {1920, 640}, {1920, 523});
    if (f == Figure::Across) {
        expectGuideLine(p, 4, {1811, 523}, {1920, 523});
        expectGuideLine(p, 5, {1811, 595}, {1920, 595});
    } else {
        EXPECT_FALSE(p.lines.count(4) || p.lines.count(5)) << "lines 4 and 5 not yet";
    }
}

class QuestionSeven : public testing::GraphQuestion {};

TEST_F(QuestionSeven, TheMarkersLinesAndBodyStandWhereTheWorkedPositionsPutThem) {
    const auto seen = picturesOf(7, 0, kRows, kMarkers);
    for (const Row& r : kRows) {
        SCOPED_TRACE("frame " + std::to_string(r.frame));
        ASSERT_TRUE(seen.count(r.frame));
        const Picture& p = seen.at(r.frame);
        testing::expectReading(p, kPlaces, r.reading);
        expectFigure(p, r.figure);
        for (const auto& [i, line] : p.lines)
            EXPECT_EQ(line.width, 3) << "line " << i << ": a phone reads DirectViewV 0";
    }
}

TEST_F(QuestionSeven, GuideLinesLieUnderThePageAndTheBodyOnTopOfIt) {
    struct Case {
        int frame;
        std::vector<std::string> bottom;  // the lowest children as drawn, bottom first
        const char* top;
    };
    const std::vector<Case> cases = {
        {327, {"backdrop", "line 2", "line 1"}, "body 1"},
        {351, {"backdrop", "line 2", "line 1"}, "body 1"},  // a sentence's text enters on this frame
        {1244, {"backdrop", "line 2", "line 1"}, "body 1"},
        {786, {"backdrop", "line 3"}, "T"},
        {816, {"backdrop", "line 5", "line 4", "line 3"}, "T"},  // each drawn at the bottom in turn
        {905, {"backdrop", "line 5", "line 4", "line 3"}, "T"},
    };
    const auto seen = picturesOf(7, 0, cases, kMarkers);
    for (const Case& c : cases) {
        const Picture& p = seen.at(c.frame);
        ASSERT_GE(p.order.size(), c.bottom.size() + 1) << "frame " << c.frame;
        EXPECT_EQ(std::vector<std::string>(p.order.begin(), p.order.begin() + c.bottom.size()),
                  c.bottom)
            << "frame " << c.frame;
        EXPECT_EQ(p.order.back(), c.top) << "frame " << c.frame;
    }
}

TEST_F(QuestionSeven, EachVariantShowsTheWindowsThatItsSkipsLeave) {
    struct Case {
        int variant;
        std::vector<FrameRange> reader, figure;
        // The frame the script ran for, the frame landed on.
        std::vector<std::pair<int, int>> jumps;
    } cases[] = {
        {0, {{327, 494}, {657, 784}, {1145, 1421}}, {{786, 905}}, {}},
        {1, {{327, 494}, {657, 784}}, {{786, 905}}, {{907, 1422}}},  // over window 3
        {2, {{327, 494}}, {}, {{495, 1422}}},                        // over all but window 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.variant));
        std::set<int> reader, figure;
        std::vector<std::pair<int, int>> jumps;
        playThrough(7, c.variant, 1430, [&](const Tick& t) {
            auto& p = question(7);
            if (p.drawings.CircleShape.live(p, 1)) reader.insert(t.ran);
            if (p.drawings.LineShape.live(p, 3)) figure.insert(t.ran);
            if (t.shown != t.ran) jumps.emplace_back(t.ran, t.shown);
        });
        EXPECT_EQ(reader, framesOf(c.reader));
        EXPECT_EQ(figure, framesOf(c.figure));
        EXPECT_EQ(jumps, c.jumps);
    }
}

// A page off any stage with the question's markers but those left out.
std::shared_ptr<drawing::DrawingPage> pageWithout(const std::set<std::string>& leftOut) {
    auto t = std::make_shared<stage::Timeline>();
    t->totalFrames = 1600;
    t->objects.push_back({"DirectViewV", 2, 1600, [] {
                              auto f = std::make_shared<stage::TextField>();
                              f->setText("1");
                              return f;
                          }});
    for (const auto& m : kMarkers)
        if (!leftOut.count(m))
            t->objects.push_back({m, 2, 1600, [] { return std::make_shared<stage::Shape>(); }});
    auto page = std::make_shared<drawing::DrawingPage>(t, player::PageEnvironment{});
    page->enterFirstFrame();
    return page;
}

TEST(QuestionSevenScript, AMissingMarkerCostsOnlyItsOwnStep) {
    auto page = pageWithout({"NeshangarD", "CurveCircleE"});
    page->gotoAndStop(816);
    question7Code(*page);
    const Picture p = testing::pictureOf(*page, *page, {"CurveCircleD"});
    // The lines take the places the missing markers would have had.
    expectPoint(p.markers.at("CurveCircleD"), {1920, 595}, "lower point");
    expectGuideLine(p, 3, {1920, 640}, {1920, 523});
    expectGuideLine(p, 4, {1811, 523}, {1920, 523});
    expectGuideLine(p, 5, {1811, 595}, {1920, 595});
    EXPECT_EQ(p.lines.at(3).width, 1) << "DirectViewV reads 1";

    page->gotoAndStop(906);
    question7Code(*page);
    const Picture gone = testing::pictureOf(*page, *page, {"CurveCircleD"});
    expectPoint(gone.markers.at("CurveCircleD"), kParked, "lower point parked");
    EXPECT_TRUE(gone.lines.empty());
}

TEST(QuestionSevenScript, TheLoadCheckSeesTheFramesOnWhichEachMarkerIsMoved) {
    const std::vector<FrameRange> reader = {{327, 494}, {657, 784}, {1145, 1421}},
                                  figure = {{786, 905}};
    const std::map<std::string, std::vector<FrameRange>> want = {{"Neshangar", reader},
                                                                 {"CurveCircle", reader},
                                                                 {"NeshangarD", figure},
                                                                 {"CurveCircleE", figure},
                                                                 {"CurveCircleD", figure}};
    std::map<std::string, std::set<int>> seen;
    for (const auto& m : movedObjects())
        if (m.page == "page2_3_2_M") seen[std::string(m.object)] = framesOf(m.frames);
    EXPECT_EQ(seen.size(), want.size());
    for (const auto& [name, frames] : want) EXPECT_EQ(seen[name], framesOf(frames)) << name;
}

}  // namespace
}  // namespace zv::content
