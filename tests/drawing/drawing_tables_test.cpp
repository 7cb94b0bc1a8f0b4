/*
 * Puts six kinds of drawing through the same checks of their tables and of their stacking on the
 * page. A test reaches a kind through the function pointers of its Kind row, so one body serves
 * vector, curve, line, circle, text and Persian number. A draw call keeps its object in a table
 * under an index and also places it among the page's children. The two can drift apart, which is
 * what the states tell: Live is in both, Stale is in the table only, Absent is not in the table.
 * The later tests follow drawings that push each other about over repeated calls.
 */
#include <gtest/gtest.h>

#include "drawing/depth_rules.hpp"
#include "drawing/text_drawings.hpp"
#include "drawing/vector_drawings.hpp"
#include "drawing_fixture.hpp"

namespace zv::drawing {
namespace {

using testing::PageFixture;
using Names = std::vector<std::string>;

// The six kinds through one face, each drawn with ordinary arguments.
struct Kind {
    const char* name;
    // Decides what a negative position means: a Clamped kind refuses the call, an InRange kind
    // goes to the top. Both take a position beyond the children as the top.
    DepthRule rule;
    // Plain function pointers, which the lambdas below convert to because they capture nothing.
    // The index is the key in the table; childIndex is the place asked for among the page's
    // children.
    void (*draw)(PageFixture&, std::int32_t index, std::int32_t childIndex);
    void (*remove)(PageFixture&, std::int32_t index);
    std::shared_ptr<stage::DisplayObject> (*stored)(PageFixture&, std::int32_t index);
    drawing::EntryState (*state)(PageFixture&, std::int32_t index);
};

// The tables hold different drawing types; returning the common base pointer gives the lambdas of
// all kinds one signature.
template <class T>
std::shared_ptr<stage::DisplayObject> storedIn(const drawing::DrawingTable<T>& table, std::int32_t index) {
    return table.stored(index);
}

// Each draw lambda fixes everything but the index and the position, so repeated calls ask for the
// same picture and only the stacking can differ.
const Kind kKinds[] = {
    {"vector", DepthRule::Clamped,
     [](PageFixture& f, std::int32_t i, std::int32_t k) { DrawVector(*f.page, f.tables, i, 0, 0, 50, 20, 8, 0xFF0000, 1, false, k); },
     [](PageFixture& f, std::int32_t i) { RemoveVector(*f.page, f.tables, i); },
     [](PageFixture& f, std::int32_t i) { return storedIn(f.tables.VectorShape, i); },
     [](PageFixture& f, std::int32_t i) { return f.tables.VectorShape.state(*f.page, i); }},
    {"curve", DepthRule::Clamped,
     [](PageFixture& f, std::int32_t i, std::int32_t k) { DrawCurve(*f.page, f.tables, i, {0, 0, 10, 0, 20, 10, 30, 30}, 10, 0x00FFFF, 0xFFFFFF, 0, 1, k); },
     [](PageFixture& f, std::int32_t i) { RemoveCurve(*f.page, f.tables, i); },
     [](PageFixture& f, std::int32_t i) { return storedIn(f.tables.CurveShape, i); },
     [](PageFixture& f, std::int32_t i) { return f.tables.CurveShape.state(*f.page, i); }},
    {"line", DepthRule::Clamped,
     [](PageFixture& f, std::int32_t i, std::int32_t k) { DrawLine(*f.page, f.tables, i, 0, 0, 40, 0, 2, 0xFF0000, 0xFFFFFF, 0, 1, k); },
     [](PageFixture& f, std::int32_t i) { RemoveLine(*f.page, f.tables, i); },
     [](PageFixture& f, std::int32_t i) { return storedIn(f.tables.LineShape, i); },
     [](PageFixture& f, std::int32_t i) { return f.tables.LineShape.state(*f.page, i); }},
    {"circle", DepthRule::InRange,
     [](PageFixture& f, std::int32_t i, std::int32_t k) { DrawCircle(*f.page, f.tables, i, 10, 10, 15, 0xFF6600, 1, k); },
     [](PageFixture& f, std::int32_t i) { RemoveCircle(*f.page, f.tables, i); },
     [](PageFixture& f, std::int32_t i) { return storedIn(f.tables.CircleShape, i); },
     [](PageFixture& f, std::int32_t i) { return f.tables.CircleShape.state(*f.page, i); }},
    {"text", DepthRule::InRange,
     [](PageFixture& f, std::int32_t i, std::int32_t k) { DrawText(*f.page, f.tables, i, "متن", 5, 5, 0x000000, 30, 1, k); },
     [](PageFixture& f, std::int32_t i) { RemoveText(*f.page, f.tables, i); },
     [](PageFixture& f, std::int32_t i) { return storedIn(f.tables.TextShape, i); },
     [](PageFixture& f, std::int32_t i) { return f.tables.TextShape.state(*f.page, i); }},
    {"Persian number", DepthRule::InRange,
     [](PageFixture& f, std::int32_t i, std::int32_t k) { DrawPersianNumber(*f.page, f.tables, f.art, i, 1.5, 0, 0, 20, 1, k); },
     [](PageFixture& f, std::int32_t i) { RemovePersianNumber(*f.page, f.tables, i); },
     [](PageFixture& f, std::int32_t i) { return storedIn(f.tables.PersianNumberShape, i); },
     [](PageFixture& f, std::int32_t i) { return f.tables.PersianNumberShape.state(*f.page, i); }},
};

// The default stacking argument of the kind: the bottom or the top.
std::int32_t defaultChildIndex(const Kind& kind) { return kind.rule == DepthRule::Clamped ? 0 : -1; }

// GoogleTest finds this by argument-dependent lookup, so it must stay in Kind's namespace; without
// it a failure would print the row as raw bytes.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class EveryKind : public ::testing::TestWithParam<Kind> {};

INSTANTIATE_TEST_SUITE_P(Drawings, EveryKind, ::testing::ValuesIn(kKinds),
                         [](const auto& p) {
                             std::string n = p.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "Persian number" becomes "Persian_number".
                             for (auto& ch : n) if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_P(EveryKind, FirstCallAddsOneDynamicChildThatLaterCallsReuse) {
    PageFixture f;
    const Kind& kind = GetParam();
    kind.draw(f, 3, defaultChildIndex(kind));
    auto drawing = kind.stored(f, 3);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->name(), "dynamic");
    EXPECT_EQ(f.count(), 4);
    // With four children, index 0 is the bottom and 3 the top.
    EXPECT_EQ(f.at(*drawing), kind.rule == DepthRule::Clamped ? 0 : 3);
    for (int tick = 0; tick < 3; ++tick) kind.draw(f, 3, defaultChildIndex(kind));
    EXPECT_EQ(kind.stored(f, 3), drawing);
    EXPECT_EQ(f.count(), 4);
    EXPECT_EQ(kind.state(f, 3), drawing::EntryState::Live);
}

TEST_P(EveryKind, RemoveTakesOffOnlyALiveDrawing) {
    PageFixture f;
    const Kind& kind = GetParam();
    // Removing an index that was never drawn must leave the page as it was.
    kind.remove(f, 1);  // never drawn
    EXPECT_EQ(f.order(), (Names{"a", "b", "T"}));
    kind.draw(f, 1, defaultChildIndex(kind));
    kind.draw(f, 2, defaultChildIndex(kind));
    kind.remove(f, 1);
    EXPECT_EQ(kind.state(f, 1), drawing::EntryState::Absent);
    EXPECT_EQ(kind.state(f, 2), drawing::EntryState::Live);
    // Three placed children and the one drawing that is left.
    EXPECT_EQ(f.count(), 4);
}

TEST_P(EveryKind, StaleEntryIsMadeAfreshAsOnFirstUse) {
    PageFixture f;
    const Kind& kind = GetParam();
    kind.draw(f, 1, 1);
    // Holding the old object keeps its address in use, so the fresh one cannot pass for it in the
    // comparison below.
    auto old = kind.stored(f, 1);
    f.page->removeAllChildren();  // a reset of the page
    // The reset touches the page only; the table still holds its object.
    EXPECT_EQ(kind.state(f, 1), drawing::EntryState::Stale);
    kind.remove(f, 1);
    EXPECT_EQ(kind.state(f, 1), drawing::EntryState::Stale) << "a remove leaves a stale entry stale";

    // Two plain children give position 1 something on both sides, so the place of the fresh
    // drawing can be told from bottom and top.
    f.page->addChild(std::make_shared<stage::Shape>());
    f.page->addChild(std::make_shared<stage::Shape>());
    kind.draw(f, 1, 1);
    auto fresh = kind.stored(f, 1);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->name(), "dynamic");
    EXPECT_EQ(kind.state(f, 1), drawing::EntryState::Live);
    EXPECT_EQ(f.count(), 3);
    EXPECT_EQ(f.at(*fresh), 1);
}

TEST_P(EveryKind, PositionBeyondTheChildrenMeansTheTop) {
    PageFixture f;
    const Kind& kind = GetParam();
    kind.draw(f, 1, 99);
    EXPECT_EQ(f.at(*kind.stored(f, 1)), 3);
    f.page->addChild(std::make_shared<stage::Shape>());  // something added on top meanwhile
    kind.draw(f, 1, 99);
    // The second call has to lift the drawing over the newcomer: among five children the top is 4,
    // not the 3 of before.
    EXPECT_EQ(f.at(*kind.stored(f, 1)), 4);
}

TEST_P(EveryKind, DrawingReturnsToItsPlaceAfterTheChildrenMoved) {
    PageFixture f;
    const Kind& kind = GetParam();
    kind.draw(f, 1, 1);
    auto drawing = kind.stored(f, 1);
    // Moves the drawing to the top behind the table's back; the next draw call must bring it down
    // to 1 again.
    f.page->setChildIndex(*drawing, 3);
    kind.draw(f, 1, 1);
    EXPECT_EQ(f.at(*drawing), 1);
}

TEST_P(EveryKind, ClearAllDrawingsLeavesTheTablesWithStaleEntries) {
    PageFixture f;
    const Kind& kind = GetParam();
    kind.draw(f, 1, 1);
    kind.draw(f, 2, 99);
    // The call gets the page alone, so it cannot empty the tables, and their entries turn stale.
    ClearAllDrawings(*f.page);
    EXPECT_EQ(f.order(), (Names{"a", "b", "T"}));
    EXPECT_EQ(kind.state(f, 1), drawing::EntryState::Stale);
    EXPECT_EQ(kind.state(f, 2), drawing::EntryState::Stale);
    kind.remove(f, 1);
    EXPECT_EQ(f.count(), 3);
    EXPECT_EQ(kind.state(f, 1), drawing::EntryState::Stale);
}

TEST_P(EveryKind, NewTablesLeaveOrphansAndDrawBesideThem) {
    // A page back on its second frame without a reset.
    PageFixture f;
    const Kind& kind = GetParam();
    kind.draw(f, 1, 99);
    auto orphan = kind.stored(f, 1);
    // New tables forget the drawing, while the page keeps it alive as a child.
    f.tables = DrawingTables{};
    EXPECT_EQ(kind.state(f, 1), drawing::EntryState::Absent);
    kind.draw(f, 1, 99);
    EXPECT_NE(kind.stored(f, 1), orphan);
    EXPECT_TRUE(f.page->hasChild(*orphan));
    // Three placed children, the orphan and the new drawing.
    EXPECT_EQ(f.count(), 5);
}

TEST(DrawingTables, KindsAreIndependent) {
    PageFixture f;
    // Vector and circle share index 1 on purpose: removing one must not reach the other's table.
    DrawVector(*f.page, f.tables, 1, 0, 0, 10, 10, 8, 0xFF0000);
    DrawCircle(*f.page, f.tables, 1, 0, 0, 10, 0xFF6600, 1);
    RemoveVector(*f.page, f.tables, 1);
    EXPECT_EQ(f.tables.VectorShape.state(*f.page, 1), drawing::EntryState::Absent);
    EXPECT_EQ(f.tables.CircleShape.state(*f.page, 1), drawing::EntryState::Live);
    EXPECT_EQ(f.count(), 4);
}

TEST(DrawingTables, ClearAllDrawingsKeepsEveryOtherChildInOrder) {
    PageFixture f;
    // The line goes to the bottom, the circle to position 2 and the text to the top, so the
    // drawings to be cleared are spread among the placed children.
    DrawLine(*f.page, f.tables, 1, 0, 0, 10, 0, 1, 0);
    DrawCircle(*f.page, f.tables, 1, 0, 0, 10, 0, 1, 2);
    DrawText(*f.page, f.tables, 1, "x", 0, 0, 0, 10);
    ASSERT_EQ(f.count(), 6);
    ClearAllDrawings(*f.page);
    EXPECT_EQ(f.order(), (Names{"a", "b", "T"}));
}

TEST(DepthRules, TwoLinesAskingForTheBottomSettleSecondBelowFirst) {
    PageFixture f;
    for (int tick = 0; tick < 3; ++tick) {
        DrawLine(*f.page, f.tables, 1, 0, 0, 10, 0, 1, 0);
        DrawLine(*f.page, f.tables, 2, 0, 0, 10, 0, 1, 0);
        EXPECT_EQ(f.at(*f.tables.LineShape.stored(2)), 0) << "tick " << tick;
        EXPECT_EQ(f.at(*f.tables.LineShape.stored(1)), 1) << "tick " << tick;
    }
}

TEST(DepthRules, TwoCirclesAskingForTheTopEndWithTheSecondOnTop) {
    PageFixture f;
    DrawCircle(*f.page, f.tables, 1, 0, 0, 5, 0, 1);
    DrawCircle(*f.page, f.tables, 2, 0, 0, 5, 0, 1);
    // The repeated call lifts circle 1 over circle 2 for a moment; the call after it restores the
    // order.
    DrawCircle(*f.page, f.tables, 1, 0, 0, 5, 0, 1);
    DrawCircle(*f.page, f.tables, 2, 0, 0, 5, 0, 1);
    EXPECT_EQ(f.at(*f.tables.CircleShape.stored(2)), 4);
    EXPECT_EQ(f.at(*f.tables.CircleShape.stored(1)), 3);
}

// A vector on top and a body beneath it, each computed from the number of
// children read before its call, as the first two questions draw them.
TEST(DepthRules, VectorAndBodySettleOnTopTickByTick) {
    struct Tick {
        // The order of the letters matters, since each call counts the children as the one before
        // left them.
        const char* calls;  // in order: v the vector, c the circle
        Names topThree;     // from the top
    };
    struct Case {
        const char* what;
        std::vector<Tick> ticks;
    } cases[] = {
        {"both from the same tick, vector first",
         {{"vc", {"T", "vector", "circle"}}, {"vc", {"vector", "circle", "T"}}, {"vc", {"vector", "circle", "T"}}}},
        {"the body alone, then the vector before it (first question)",
         {{"c", {"T", "b", "circle"}},
          {"c", {"T", "circle", "b"}},
          {"vc", {"T", "circle", "vector"}},
          {"vc", {"vector", "circle", "T"}}}},
        {"the body alone, then the vector after it (second question)",
         {{"c", {"T", "b", "circle"}},
          {"c", {"T", "circle", "b"}},
          {"cv", {"T", "vector", "circle"}},
          {"cv", {"vector", "T", "circle"}},
          {"cv", {"vector", "circle", "T"}}}},
    };
    for (const auto& c : cases) {
        PageFixture f;
        for (std::size_t tick = 0; tick < c.ticks.size(); ++tick) {
            // In the first case tick 1 starts with 3 children: the vector goes to 2, just under T,
            // then the count is 4 and the circle also goes to 2, under the vector. In tick 2 the
            // count is 5: the vector goes to 4, the top, and the circle to 3. From then on the
            // order holds.
            for (const char* call = c.ticks[tick].calls; *call; ++call) {
                if (*call == 'v')
                    DrawVector(*f.page, f.tables, 1, 15, 147, 56, 40, 8, 0xFF0000, 1, false, f.count() - 1);
                else
                    DrawCircle(*f.page, f.tables, 2, 56, 40, 10, 0xFF6600, 1, f.count() - 2);
            }
            // Made anew each tick, as a drawing first made in this tick had no pointer before it.
            // Both drawings bear the same name, so only the pointers tell them apart.
            std::map<const stage::DisplayObject*, std::string> labels{
                {f.tables.VectorShape.stored(1).get(), "vector"}, {f.tables.CircleShape.stored(2).get(), "circle"}};
            Names order = f.order(labels);
            // The order runs from the bottom, so the reverse iterators read the three topmost
            // names, top first.
            EXPECT_EQ(Names(order.rbegin(), order.rbegin() + 3), c.ticks[tick].topThree)
                << c.what << ", tick " << tick + 1;
            // The drawings move near the top only; the lowest placed child keeps its place.
            EXPECT_EQ(order.front(), "a") << c.what;
        }
    }
}

TEST(DepthRules, BodyDrawnAloneStandsThirdThenSecondFromTheTop) {
    PageFixture f;
    // The count is 3 before the circle exists, so it goes to 1, third from the top. The second
    // call counts the circle too and asks for 2, one place higher.
    DrawCircle(*f.page, f.tables, 1, 0, 0, 15, 0xFF6600, 1, f.count() - 2);
    EXPECT_EQ(f.order(), (Names{"a", "dynamic", "b", "T"}));
    DrawCircle(*f.page, f.tables, 1, 0, 0, 15, 0xFF6600, 1, f.count() - 2);
    EXPECT_EQ(f.order(), (Names{"a", "b", "dynamic", "T"}));
}

TEST(DepthRules, RefusedStrokeCallsMakeAndMoveNothing) {
    // Each case has one reason for refusal: in the first the position is negative, in the other
    // two the width, and -1.5 is still negative once its fraction is cut off.
    struct Case {
        const char* what;
        double thickness;
        std::int32_t childIndex;
    } cases[] = {{"negative position", 8, -1}, {"negative width", -2, 1}, {"width cut to -1", -1.5, 1}};
    for (const auto& c : cases) {
        PageFixture f;
        DrawVector(*f.page, f.tables, 1, 0, 0, 10, 10, c.thickness, 0xFF0000, 1, false, c.childIndex);
        DrawCurve(*f.page, f.tables, 1, {0, 0, 1, 1, 2, 2, 3, 3}, c.thickness, 0, 0xFFFFFF, 0, 1, c.childIndex);
        DrawLine(*f.page, f.tables, 1, 0, 0, 10, 0, c.thickness, 0, 0xFFFFFF, 0, 1, c.childIndex);
        // Three calls of three different kinds, and none of them may add a child.
        EXPECT_EQ(f.count(), 3) << c.what;
        EXPECT_EQ(f.tables.CurveShape.state(*f.page, 1), drawing::EntryState::Absent) << c.what;

        // An existing drawing keeps its picture and its place.
        DrawCurve(*f.page, f.tables, 1, {0, 0, 1, 1, 2, 2, 3, 3}, 4, 0, 0xFFFFFF, 0, 0.5, 2);
        auto curve = f.tables.CurveShape.stored(1);
        auto before = curve->graphics().commands().size();
        // The points, the 7 and the last two arguments differ from those of the accepted call, so
        // a call that got partly through would show in the place, the commands or the filters.
        DrawCurve(*f.page, f.tables, 1, {9, 9, 9, 9, 9, 9, 9, 9}, c.thickness, 0, 0xFFFFFF, 7, 1, c.childIndex);
        EXPECT_EQ(f.at(*curve), 2) << c.what;
        EXPECT_EQ(curve->graphics().commands().size(), before) << c.what;
        EXPECT_TRUE(curve->filters().empty()) << c.what;
    }
}

TEST(DepthRules, NegativePositionOfACircleMeansTheTop) {
    PageFixture f;
    DrawCircle(*f.page, f.tables, 1, 0, 0, 15, 0xFF6600, 1, 0);
    // The circle goes from the bottom to the top: -7 acts as the default of -1 does, and the
    // drawing that exists is moved, not doubled.
    DrawCircle(*f.page, f.tables, 1, 0, 0, 15, 0xFF6600, 1, -7);
    EXPECT_EQ(f.order(), (Names{"a", "b", "T", "dynamic"}));
}

}  // namespace
}  // namespace zv::drawing
