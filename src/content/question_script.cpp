/*
 * Runs a question's script once for the page's current frame. Each element either finds its points
 * and draws, or removes its drawings; the script's own code follows, and the skip tests come last.
 * Steps pass values through the page's MyT, pt and Pt fields, so a later step reads what the
 * latest writer left there. Drawings are variants, and the Draw, Remove and Name visitors each
 * choose the action by the drawing's type.
 */
#include "content/question_script.hpp"

#include <algorithm>
#include <string>

#include "drawing/drawing_page.hpp"
#include "drawing/text_drawings.hpp"
#include "drawing/vector_drawings.hpp"
#include "stage/numbers.hpp"

namespace zv::content {
namespace {

// Returns a reference, so the same lookup serves runElement to write a point and pointOf to read
// it.
stage::Point& fieldOf(drawing::DrawingPage& page, PointField f) { return f == PointField::pt ? page.drawings.pt : page.drawings.Pt; }

// A field reference is resolved only when the drawing is made, so it yields the last point written
// on this run, even one from an earlier element.
stage::Point pointOf(drawing::DrawingPage& page, const PointRef& ref) {
    if (const auto* fixed = std::get_if<stage::Point>(&ref)) return *fixed;
    return fieldOf(page, std::get<PointField>(ref));
}

// With 9 children on the page, childrenMinus(2) gives position 7. The count is taken at each call,
// so the order of drawings can change the result.
std::int32_t stackingOf(const drawing::DrawingPage& page, Stacking s) {
    return s.fromChildren ? page.numChildren() - s.k : s.k;
}

// The drawing as it stands on the page's frame; writes MyT.
CurveDrawing blendedNow(drawing::DrawingPage& page, const BlendedCurveDrawing& d) {
    // MyT stays at this blend's value afterwards, so a Persian number listed later in the same
    // element takes its value from the blend and not from the points' ramp.
    const double t = page.drawings.MyT = rampValue(d.blend, page.currentFrame());
    // Going from 10 to 30 with t at 0.25 gives 15. Nothing clamps t: a ramp that leaves 0 to 1
    // carries the curve beyond its two shapes.
    auto mix = [t](double u, double v) { return u + (v - u) * t; };
    const drawing::Curve &a = d.at0, &b = d.at1.curve;
    // Copying at1 keeps its index, width, colours, alpha and stacking; only the eight coordinates
    // are blended.
    CurveDrawing now = d.at1;
    now.curve = {mix(a.P0X, b.P0X), mix(a.P0Y, b.P0Y), mix(a.P1X, b.P1X), mix(a.P1Y, b.P1Y),
                 mix(a.P2X, b.P2X), mix(a.P2Y, b.P2Y), mix(a.P3X, b.P3X), mix(a.P3Y, b.P3Y)};
    return now;
}

void drawPersianNumber(drawing::DrawingPage& page, const PersianNumberDrawing& d) {
    const stage::ArtSource* art = page.artSource();
    // Without art or a value function it returns before drawing and removes nothing.
    if (!art || !d.value) return;
    stage::Point at = pointOf(page, d.at);
    drawing::DrawPersianNumber(page, page.drawings, *art, d.index, d.value(page.drawings.MyT), at.x, at.y, d.spacing, d.alpha,
                               stackingOf(page, d.stacking), d.dotSymbol, d.showSign, d.tintColor, d.decimalPlaces,
                               d.scaleFactor);
}

struct Draw {
    drawing::DrawingPage& page;
    void operator()(const VectorDrawing& d) const {
        stage::Point a = pointOf(page, d.from), b = pointOf(page, d.to);
        drawing::DrawVector(page, page.drawings, d.index, a.x, a.y, b.x, b.y, d.width, d.color, d.alpha, d.glow,
                            stackingOf(page, d.stacking));
    }
    void operator()(const CircleDrawing& d) const {
        stage::Point c = pointOf(page, d.centre);
        drawing::DrawCircle(page, page.drawings, d.index, c.x, c.y, d.radius, d.color, d.alpha, stackingOf(page, d.stacking));
    }
    void operator()(const CurveDrawing& d) const {
        drawing::DrawCurve(page, page.drawings, d.index, d.curve, d.width, d.color, d.glowColor, d.glowStrength, d.alpha,
                           stackingOf(page, d.stacking));
    }
    // A blended curve is drawn as a plain curve under at1's index, so both kinds share one set of
    // curve numbers, and removal needs only that index.
    void operator()(const BlendedCurveDrawing& d) const { (*this)(blendedNow(page, d)); }
    void operator()(const PersianNumberDrawing& d) const { drawPersianNumber(page, d); }
};

struct Remove {
    drawing::DrawingPage& page;
    void operator()(const VectorDrawing& d) const { drawing::RemoveVector(page, page.drawings, d.index); }
    void operator()(const CircleDrawing& d) const { drawing::RemoveCircle(page, page.drawings, d.index); }
    void operator()(const CurveDrawing& d) const { drawing::RemoveCurve(page, page.drawings, d.index); }
    void operator()(const BlendedCurveDrawing& d) const { (*this)(d.at1); }
    void operator()(const PersianNumberDrawing& d) const { drawing::RemovePersianNumber(page, page.drawings, d.index); }
};

struct Name {
    std::string operator()(const VectorDrawing& d) const { return "vector " + std::to_string(d.index); }
    std::string operator()(const CircleDrawing& d) const { return "circle " + std::to_string(d.index); }
    std::string operator()(const CurveDrawing& d) const { return "curve " + std::to_string(d.index); }
    std::string operator()(const BlendedCurveDrawing& d) const { return (*this)(d.at1); }
    std::string operator()(const PersianNumberDrawing& d) const { return "Persian number " + std::to_string(d.index); }
};

// Removal is repeated on every run outside the window, so the page is right whichever frame it
// arrived from. Elements that share a drawing kind and index need care: a later one outside its
// window removes what an earlier one drew on the same run.
void runElement(drawing::DrawingPage& page, const Element& e, int f) {
    if (!inWindow(e.window, f)) {
        for (const Drawing& d : e.drawings) std::visit(Remove{page}, d);
        return;
    }
    // Points come before drawings because the drawings read pt and Pt. Two points written into the
    // same field leave only the last, and MyT ends at the last point's ramp.
    for (const MovingPoint& p : e.points) {
        page.drawings.MyT = rampValue(p.ramp, f);
        fieldOf(page, p.into) = drawing::PointOnCurve(page.drawings.MyT, p.path);
    }
    for (const Drawing& d : e.drawings) std::visit(Draw{page}, d);
}

}  // namespace

// Both ends of a range count as inside. An empty window holds no frame, so its element is only
// ever removed.
bool inWindow(const std::vector<FrameRange>& window, int frame) {
    return std::any_of(window.begin(), window.end(),
                       [&](const FrameRange& r) { return frame >= r.first && frame <= r.last; });
}

void runQuestionScript(drawing::DrawingPage& page, const QuestionScript& script) {
    const int f = page.currentFrame();
    // Elements and code must run before the skip tests, since a skip changes the page's current
    // frame and the drawings are meant for the frame the run began on.
    for (const Element& e : script.elements) runElement(page, e, f);
    if (script.code) script.code(page);
    runSkipTests(page, script.frames.skips);
}

void runSkipTests(drawing::DrawingPage& page, const std::vector<SkipRange>& skips) {
    const int f = page.currentFrame();
    for (const SkipRange& s : skips) {
        // The target itself is outside the range, or the page would jump to it again on arrival.
        // For a skip from 100 to 180, frame 179 jumps and frame 180 plays on.
        if (page.ExplainType != s.variant || f < s.first || f >= s.target) continue;
        if (s.target > page.totalFrames()) page.gotoAndStop(page.totalFrames());
        else page.gotoAndPlay(s.target);
        return;  // the jump never lands in another range
    }
}

double reportTab(drawing::DrawingPage& page, const QuestionScript& script) {
    // For a variant the question does not know, m_TabNum is left as it was, and the return value
    // below is that older tab.
    if (auto tab = reportedTab(script.tabs, page.ExplainType)) page.setFieldText("m_TabNum", stage::numberToText(*tab));
    page.setFieldText("m_TabNumG", stage::numberToText(script.tabs.group));
    return page.fieldInt("m_TabNum");
}

// An element with several drawings repeats its window for each of them, and one without drawings
// adds no entry.
std::vector<ElementWindow> windowsOf(const std::vector<Element>& elements) {
    std::vector<ElementWindow> out;
    for (const Element& e : elements)
        for (const Drawing& d : e.drawings) out.push_back({std::visit(Name{}, d), e.window});
    return out;
}

}  // namespace zv::content
