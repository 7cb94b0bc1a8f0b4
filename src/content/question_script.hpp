#pragma once
// What every question script shares: its elements as data, the walk that draws or
// removes them for the page's current frame, the skip tests of its explanation
// variant, and its tab report. The question page's MultiMediaCode and SelectTab run
// them (question_page.hpp). A script keeps nothing between ticks: what a run draws depends only on the frame,
// the variant and the page fields it writes before it reads them (MyT, pt, Pt).

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "content/question_frames.hpp"
#include "content/ramp.hpp"
#include "content/tab_reports.hpp"
#include "drawing/curve_arithmetic.hpp"
#include "stage/geometry.hpp"

namespace zv::drawing {
class DrawingPage;
}

namespace zv::content {

// The page field that keeps a point the curve arithmetic found.
enum class PointField { pt, Pt };

// A point found on every frame of its element: MyT by the ramp, then the point at
// MyT on the path, kept in the page field.
struct MovingPoint {
    Ramp ramp;
    drawing::Curve path;
    PointField into = PointField::pt;
};

// A drawing's point: fixed, or what a page field holds at the call.
using PointRef = std::variant<stage::Point, PointField>;

// The stacking argument: a fixed position, or the page's number of children at the
// call minus `k`. Position -1 is the top under the in-range rule.
struct Stacking {
    bool fromChildren = false;
    std::int32_t k = 0;
};
inline constexpr Stacking stackAt(std::int32_t position) { return {false, position}; }
inline constexpr Stacking childrenMinus(std::int32_t k) { return {true, k}; }

struct VectorDrawing {
    std::int32_t index = 0;
    PointRef from, to;
    double width = 0;
    std::uint32_t color = 0;
    double alpha = 1;
    bool glow = false;
    Stacking stacking = stackAt(0);
};

struct CircleDrawing {
    std::int32_t index = 0;
    PointRef centre;
    double radius = 0;
    std::uint32_t color = 0;
    double alpha = 1;
    Stacking stacking = stackAt(-1);
};

struct CurveDrawing {
    std::int32_t index = 0;
    drawing::Curve curve;
    double width = 0;
    std::uint32_t color = 0;
    std::uint32_t glowColor = 0xFFFFFF;
    double glowStrength = 0;
    double alpha = 1;
    Stacking stacking = stackAt(0);
};

// The curve drawing `at1` with its four points moved from those of `at0` (MyT 0)
// to its own (MyT 1), MyT set by its own ramp: a curve that straightens or bends.
struct BlendedCurveDrawing {
    CurveDrawing at1;
    drawing::Curve at0;
    Ramp blend;
};

// A number in Persian digits whose value follows MyT as the call finds it. Drawn
// only on a page that has its library art.
struct PersianNumberDrawing {
    std::int32_t index = 0;
    double (*value)(double MyT) = nullptr;
    PointRef at;
    double spacing = 20;
    double alpha = 1;
    Stacking stacking = stackAt(-1);
    const char* dotSymbol = "DigitDot";
    bool showSign = false;
    std::uint32_t tintColor = 0xFFFFFF;
    std::int32_t decimalPlaces = 2;
    double scaleFactor = 1;
};

using Drawing = std::variant<VectorDrawing, CircleDrawing, CurveDrawing, BlendedCurveDrawing, PersianNumberDrawing>;

// Inside its window an element finds its points in order and draws each drawing;
// outside it, it removes them.
struct Element {
    std::vector<FrameRange> window;
    std::vector<MovingPoint> points;
    std::vector<Drawing> drawings;
};

// What a question draws beyond its element table, where its algorithm needs code
// (the graph reader, numbers and lines whose values follow the frame).
using ScriptCode = void (*)(drawing::DrawingPage& page);

struct QuestionScript {
    const QuestionFrames& frames;  // its page and skip ranges
    const std::vector<Element>& elements;
    const TabReport& tabs;
    ScriptCode code = nullptr;  // run after the elements, before the skips
};

// Questions 1 to 10, derived from the register; a question that draws nothing
// (question 6) has neither elements nor code.
const QuestionScript& questionScript(int question);
// The script of a question page, or nullptr.
const QuestionScript* questionScriptOf(std::string_view page);

bool inWindow(const std::vector<FrameRange>& window, int frame);

// One run of the script on the page's current frame: the elements in order, then
// the skip tests. A skip sends the page to its target and plays; a target past the
// timeline's last frame sends it there, stopped, so that it does not play on into
// frame 1 and start again.
void runQuestionScript(drawing::DrawingPage& page, const QuestionScript& script);
void runSkipTests(drawing::DrawingPage& page, const std::vector<SkipRange>& skips);

// The tab report: writes m_TabNum for the page's ExplainType (when the question
// knows that variant) and m_TabNumG, and returns m_TabNum's integer value. The
// page's arguments to SelectTab play no part.
double reportTab(drawing::DrawingPage& page, const QuestionScript& script);

// The windows of a script's elements, one per drawing ("vector 1"), for the content checks.
std::vector<ElementWindow> windowsOf(const std::vector<Element>& elements);

}  // namespace zv::content
