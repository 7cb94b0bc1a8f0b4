// Questions 1 and 2 on their shipped pages, on a phone: where the body and the
// vector stand frame by frame, how they stack, and what pausing, stepping, the
// stop button and a reset leave on the page.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "question_pages.hpp"
#include "render/draw_list.hpp"
#include "stage/button.hpp"

namespace zv::content {
namespace {

namespace cmd = stage::cmd;

// What one tick left of a question's two drawings.
struct Seen {
    std::optional<stage::Point> body;        // the circle's centre
    std::optional<stage::Point> tail, head;  // the vector's
    std::vector<std::string> top;            // the three topmost children, top first
    int dynamic = 0;                         // children named "dynamic"
    double MyT = 0;
    const stage::DisplayObject* circle = nullptr;
    const stage::DisplayObject* vector = nullptr;
};

Seen look(const drawing::DrawingPage& page, int circleIndex) {
    Seen s;
    auto c = page.drawings.CircleShape.live(page, circleIndex);
    auto v = page.drawings.VectorShape.live(page, 1);
    s.circle = c.get();
    s.vector = v.get();
    if (c)
        for (const auto& command : c->graphics().commands())
            if (auto* circle = std::get_if<cmd::Circle>(&command)) s.body = stage::Point{circle->x, circle->y};
    if (v) {
        const auto& commands = v->graphics().commands();
        for (const auto& command : commands)
            if (auto* m = std::get_if<cmd::MoveTo>(&command)) {
                s.tail = stage::Point{m->x, m->y};
                break;
            }
        for (const auto& command : commands)
            if (auto* l = std::get_if<cmd::LineTo>(&command)) {
                s.head = stage::Point{l->x, l->y};
                break;
            }
    }
    for (int i = page.numChildren() - 1; i >= 0 && s.top.size() < 3; --i) {
        const auto* child = page.childAt(i).get();
        s.top.push_back(child == s.circle ? "circle" : child == s.vector ? "vector" : "T");
    }
    for (const auto& child : page.children()) s.dynamic += child->name() == drawing::kDynamicName;
    s.MyT = page.drawings.MyT;
    return s;
}

bool same(const std::optional<stage::Point>& a, const std::optional<stage::Point>& b) {
    return a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y));
}

void expectAt(const std::optional<stage::Point>& p, double x, double y, int frame) {
    ASSERT_TRUE(p) << "frame " << frame;
    EXPECT_NEAR(p->x, x, 0.005) << "frame " << frame;
    EXPECT_NEAR(p->y, y, 0.005) << "frame " << frame;
}

class QuestionsOneAndTwo : public testing::QuestionBook {
protected:
    void SetUp() override { load("phone"); }

    // Plays the question from its start and records every frame it lands on.
    std::map<int, Seen> playThrough(int q, int variant, int lastFrame) {
        auto& p = play(q, variant);
        std::map<int, Seen> seen;
        int previous = p.currentFrame();
        while (p.currentFrame() < lastFrame) {
            step();
            EXPECT_EQ(p.currentFrame(), previous + 1) << "no jump in variant " << variant;
            previous = p.currentFrame();
            seen[p.currentFrame()] = look(p, q == 1 ? 2 : 1);
        }
        return seen;
    }

    void click(drawing::DrawingPage& p, const char* button) {
        auto b = p.placedAs<stage::Button>(button);
        run([&] { b->clickHandlers().runAll([](const auto& h) { h(); }); });
    }
};

using Top = std::vector<std::string>;

TEST_F(QuestionsOneAndTwo, NothingIsDrawnOnTheFirstTwoFrames) {
    for (int q : {1, 2}) {
        auto& p = play(q);
        run([&] { p.stop(); });
        step(2);  // the script runs on frame 2
        EXPECT_EQ(p.currentFrame(), 2);
        EXPECT_EQ(look(p, q == 1 ? 2 : 1).dynamic, 0);
        run([&] { root_->StopAll(); });
        step();  // and on a reset page's frame 1
        EXPECT_EQ(p.currentFrame(), 1);
        EXPECT_EQ(look(p, q == 1 ? 2 : 1).dynamic, 0);
    }
}

// Each question's motion and stacking as its worked values give them.
struct Motion {
    int question;
    int lastDrawn;  // both drawings are removed on the frame after it
    stage::Point start;
    int startsMoving, stops;  // the body stands at `start` before the first, at `end` from the second
    stage::Point end;
    int vectorFrom;  // the vector's first frame
    stage::Point tail;
    std::vector<std::pair<int, Top>> stacking;  // from a frame on, the three topmost children
};

TEST_F(QuestionsOneAndTwo, TheBodyMovesAlongItsPathWithTheVectorsHeadOnIt) {
    const Motion motions[] = {
        {1, 280, {56.19, 40.73}, 207, 250, {167.38, 119.04}, 84, {15, 147},
         // The vector is drawn before the circle.
         {{3, {"T", "T", "circle"}}, {4, {"T", "circle", "T"}}, {84, {"T", "circle", "vector"}},
          {85, {"vector", "circle", "T"}}}},
        {2, 299, {49.18, 318.59}, 151, 273, {313.89, 218.42}, 191, {49.95, 319.8},
         // The circle is drawn before the vector.
         {{3, {"T", "T", "circle"}}, {4, {"T", "circle", "T"}}, {191, {"T", "vector", "circle"}},
          {192, {"vector", "T", "circle"}}, {193, {"vector", "circle", "T"}}}},
    };
    for (const Motion& m : motions) {
        const auto seen = playThrough(m.question, 0, m.lastDrawn + 1);
        for (const auto& [f, s] : seen) {
            SCOPED_TRACE("question " + std::to_string(m.question) + " frame " + std::to_string(f));
            if (f > m.lastDrawn) {
                EXPECT_EQ(s.dynamic, 0);
                continue;
            }
            if (f < m.startsMoving) expectAt(s.body, m.start.x, m.start.y, f);
            if (f >= m.startsMoving && f <= m.stops) {
                EXPECT_FALSE(same(s.body, seen.at(f - 1).body)) << "moving";
            }
            if (f >= m.stops) expectAt(s.body, m.end.x, m.end.y, f);
            if (f < m.vectorFrom) {
                EXPECT_FALSE(s.vector);
                EXPECT_EQ(s.dynamic, 1);
            } else {
                expectAt(s.tail, m.tail.x, m.tail.y, f);
                EXPECT_TRUE(same(s.head, s.body)) << "the vector's head on the body's centre";
                EXPECT_EQ(s.dynamic, 2);
            }
            const Top* top = nullptr;
            for (const auto& [from, order] : m.stacking)
                if (f >= from) top = &order;
            EXPECT_EQ(s.top, *top);
        }
    }
}

TEST_F(QuestionsOneAndTwo, TheRampsReachTheirWorkedValues) {
    const auto one = playThrough(1, 0, 281);
    EXPECT_DOUBLE_EQ(one.at(206).MyT, 0.082);
    EXPECT_DOUBLE_EQ(one.at(207).MyT, 0.082 + 1 / 60.0);
    EXPECT_DOUBLE_EQ(one.at(250).MyT, 0.082 + 44 / 60.0);
    EXPECT_DOUBLE_EQ(one.at(280).MyT, 0.082 + 44 / 60.0);
    const auto two = playThrough(2, 0, 300);
    EXPECT_DOUBLE_EQ(two.at(150).MyT, 0.05);
    EXPECT_DOUBLE_EQ(two.at(151).MyT, 0.05 + 1 / 133.0);
    EXPECT_DOUBLE_EQ(two.at(299).MyT, 0.05 + 123 / 133.0);
    expectAt(two.at(191).body, 154.61, 280.72, 191);  // where the body is when the vector appears
}

TEST_F(QuestionsOneAndTwo, EveryVariantDrawsTheSameAndJumpsNowhere) {
    for (int q : {1, 2}) {
        const int last = q == 1 ? 282 : 301;
        const auto base = playThrough(q, 0, last);
        for (int variant : {1, 2}) {
            const auto seen = playThrough(q, variant, last);
            ASSERT_EQ(seen.size(), base.size());
            for (const auto& [f, s] : seen) {
                EXPECT_TRUE(same(s.body, base.at(f).body)) << "question " << q << " frame " << f;
                EXPECT_TRUE(same(s.head, base.at(f).head)) << "question " << q << " frame " << f;
                EXPECT_EQ(s.top, base.at(f).top) << "question " << q << " frame " << f;
            }
        }
    }
}

TEST_F(QuestionsOneAndTwo, APausedPageRedrawsTheSameDrawingsInPlace) {
    auto& p = play(1);
    step(218);
    ASSERT_EQ(p.currentFrame(), 220);
    run([&] { p.stop(); });
    const Seen before = look(p, 2);
    for (int i = 0; i < 3; ++i) {
        step();
        Seen now = look(p, 2);
        EXPECT_EQ(p.currentFrame(), 220);
        EXPECT_TRUE(same(now.body, before.body));
        EXPECT_TRUE(same(now.head, before.head));
        EXPECT_EQ(now.top, before.top);
        EXPECT_EQ(now.circle, before.circle) << "redrawn, not made anew";
        EXPECT_EQ(now.vector, before.vector);
        EXPECT_EQ(now.dynamic, 2);
    }
}

TEST_F(QuestionsOneAndTwo, SteppingBetweenSentencesDrawsTheFrameLandedOn) {
    const auto reference = playThrough(1, 0, 282);
    auto& p = play(1);
    step(218);  // frame 220, in the sentence that starts on frame 207
    struct Move {
        const char* button;
        int landed;  // the frame the next tick runs the script on
    } moves[] = {
        // Back: the frame after the label of the sentence before; on: the next label.
        {"b_PreviousSentense", 152},
        {"b_PreviousSentense", 86},
        {"b_PreviousSentense", 42},  // before the vector's window
        {"b_NextSentense", 85},
        {"b_NextSentense", 151},
        {"b_NextSentense", 208},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::string(m.button) + " to " + std::to_string(m.landed));
        click(p, m.button);
        step();
        ASSERT_EQ(p.currentFrame(), m.landed);
        Seen now = look(p, 2);
        const Seen& want = reference.at(m.landed);
        EXPECT_TRUE(same(now.body, want.body));
        EXPECT_TRUE(same(now.head, want.head));
        EXPECT_EQ(now.dynamic, want.dynamic) << "nothing left over";
    }
}

TEST_F(QuestionsOneAndTwo, TheStopButtonEndsTheQuestionAndANewStartDrawsAfresh) {
    auto& p = play(1);
    step(218);
    const Seen before = look(p, 2);
    ASSERT_EQ(before.dynamic, 2);
    auto oldCircle = p.drawings.CircleShape.stored(2);  // alive, so that a new one cannot take its address
    click(p, "b_Stop");
    EXPECT_EQ(p.numChildren(), 0);
    EXPECT_EQ(p.currentFrame(), 1);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.M_TrigerStop, 1);
    EXPECT_EQ(root_->field("ButtonV")->text(), "1");
    EXPECT_EQ(p.drawings.CircleShape.state(p, 2), drawing::EntryState::Stale) << "the tables keep their entries";
    step(3);
    EXPECT_EQ(page("page0_1_D").currentFrame(), 2) << "the first spread's menu plays and stands";
    EXPECT_EQ(p.currentFrame(), 1);
    EXPECT_EQ(p.numChildren(), 0) << "the ended question draws nothing";

    play(1);
    EXPECT_EQ(p.drawings.CircleShape.state(p, 2), drawing::EntryState::Absent) << "a start empties the tables";
    step();
    Seen again = look(p, 2);
    expectAt(again.body, 56.19, 40.73, 3);
    EXPECT_EQ(again.top, (Top{"T", "T", "circle"})) << "placed as on a first call";
    EXPECT_NE(again.circle, oldCircle.get());
}

TEST_F(QuestionsOneAndTwo, AResetPageMovedOnWithoutAStartMakesItsDrawingsAnew) {
    auto& p = play(1);
    step(218);
    const Seen before = look(p, 2);
    run([&] {
        root_->StopAll();
        p.gotoAndStop(220);  // as an arrow key can move a reset page
    });
    EXPECT_EQ(p.drawings.VectorShape.state(p, 1), drawing::EntryState::Stale);
    step();
    Seen now = look(p, 2);
    EXPECT_NE(now.circle, before.circle);
    EXPECT_NE(now.vector, before.vector);
    EXPECT_EQ(now.dynamic, 2) << "the stale drawings stay off the page";
    EXPECT_TRUE(same(now.body, before.body));
    EXPECT_TRUE(same(now.head, before.head));
    // Both made in one tick: the vector just below the top, then the circle below it.
    EXPECT_EQ(now.top, (Top{"T", "vector", "circle"})) << "placed as on first calls";
    step();
    EXPECT_EQ(look(p, 2).top, (Top{"vector", "circle", "T"}));
}

TEST_F(QuestionsOneAndTwo, TheRecordedDrawingShowsTheVectorOverTheBodyOverThePage) {
    auto& p = play(1);
    step(218);
    const Seen s = look(p, 2);
    std::vector<const stage::DisplayObject*> order;
    for (const auto& d : render::recordDrawing(*root_))
        if (d.object == s.circle || d.object == s.vector) order.push_back(d.object);
    EXPECT_EQ(order, (std::vector<const stage::DisplayObject*>{s.circle, s.vector}));
}

TEST_F(QuestionsOneAndTwo, EachQuestionEndsIntoItsOwnSpreadsMenu) {
    for (int q = 1; q <= 10; ++q) {
        SCOPED_TRACE("question " + std::to_string(q));
        auto& p = play(q);
        run([&] { p.gotoAndPlay(static_cast<int>(p.I_TotalFrames) - 2); });
        step(4);
        EXPECT_EQ(p.M_TrigerStop, 1) << "the track's end ran the stop hook";
        EXPECT_EQ(p.currentFrame(), 1);
        const std::string_view menu = q <= 5 ? "page0_1_D" : "page2_3_D";
        EXPECT_EQ(menuOf(q).page, menu);
        EXPECT_TRUE(page(menu).startedSinceReset());
    }
}

}  // namespace
}  // namespace zv::content
