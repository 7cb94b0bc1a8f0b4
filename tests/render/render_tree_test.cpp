#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <variant>

#include "book/authored_book.hpp"
#include "canvas.hpp"
#include "render/draw_list.hpp"
#include "stage/container.hpp"
#include "stage/graphics.hpp"
#include "stage/stage.hpp"

namespace zv::render {
namespace {

using namespace zv::stage;
using test::Canvas;

std::shared_ptr<Shape> square(double x, double y, double side, std::uint32_t color,
                              double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(color, alpha);
    s->graphics().drawRoundRect(0, 0, side, side, 0, 0);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

TEST(RenderTree, TransformsAndOpacityComposeDownTheTree) {
    auto parent = std::make_shared<Container>();
    parent->setX(20);
    parent->setY(10);
    parent->setScaleX(2);
    parent->setScaleY(2);
    parent->setRotation(90);
    parent->setAlpha(0.5);
    auto child = square(5, 0, 4, 0x000000);
    child->setAlpha(0.5);
    parent->addChild(child);

    // The child's point (2, 2) is (7, 2) in the parent, then turned a quarter and doubled.
    auto drawn = recordDrawing(*parent);
    ASSERT_EQ(drawn.size(), 2u);
    Point p = drawn[1].matrix.apply(Point{2, 2});
    EXPECT_NEAR(p.x, 16, 1e-9);
    EXPECT_NEAR(p.y, 24, 1e-9);
    EXPECT_DOUBLE_EQ(drawn[1].alpha, 0.25);

    Canvas canvas(40, 40);
    canvas.draw(*parent);
    EXPECT_NEAR(canvas.at(16, 24).a, 64, 2);
    EXPECT_EQ(canvas.at(34, 14).a, 0);  // where it would be without the rotation
}

TEST(RenderTree, OpacityAppliesToAGroupAsAWhole) {
    // Two overlapping opaque children of a half-transparent parent: the overlap is
    // no darker than the rest, as if the parent were one picture.
    auto parent = std::make_shared<Container>();
    parent->addChild(square(0, 0, 20, 0x000000));
    parent->addChild(square(10, 0, 20, 0x000000));
    parent->setAlpha(0.5);
    Canvas canvas(30, 20);
    canvas.draw(*parent);
    EXPECT_NEAR(canvas.at(5, 10).a, 128, 2);
    EXPECT_EQ(canvas.at(15, 10).a, canvas.at(5, 10).a);
}

TEST(RenderTree, ContainerGraphicsLieBeneathChildrenAndBackgroundBeneathBoth) {
    auto c = std::make_shared<Container>();
    c->graphics().beginFill(0xFF0000);
    c->graphics().drawRoundRect(0, 0, 20, 20, 0, 0);
    c->addChild(square(10, 0, 10, 0x0000FF));
    c->setOpaqueBackground(0x00FF00);
    c->addChild(square(25, 0, 5, 0x0000FF));  // widens the bounds: background shows at 20..25
    Canvas canvas(30, 20);
    canvas.draw(*c);
    auto red = canvas.at(5, 5), blue = canvas.at(15, 5), green = canvas.at(22, 5);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.r, 0);
    EXPECT_EQ(green.g, 255);
    EXPECT_EQ(green.a, 255);
}

TEST(RenderTree, SolidTintGivesTheTintColourAndKeepsTheShapesAlpha) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRoundRect(0, 0, 10, 10, 0, 0);
    s->graphics().beginFill(0x00FF00, 0.5);
    s->graphics().drawRoundRect(10, 0, 10, 10, 0, 0);
    s->graphics().endFill();
    s->setColorTransform(ColorTransform::solid(0x0080FF));
    Canvas canvas(30, 10);
    canvas.draw(*s);
    auto opaque = canvas.at(5, 5), half = canvas.at(15, 5), none = canvas.at(25, 5);
    EXPECT_EQ(opaque.a, 255);
    EXPECT_EQ(opaque.r, 0);
    EXPECT_EQ(opaque.g, 0x80);
    EXPECT_EQ(opaque.b, 255);
    EXPECT_NEAR(half.a, 128, 1);
    EXPECT_EQ(half.r, 0);
    EXPECT_NEAR(half.g, 64, 1);  // premultiplied: 0x80 at half opacity
    EXPECT_NEAR(half.b, 128, 1);
    EXPECT_EQ(none.a, 0);
}

TEST(RenderTree, GlowDrawsOutsideTheShapeAndBeneathIt) {
    auto s = square(20, 20, 20, 0x0000FF);
    s->setFilters({GlowFilter{0xFF0000, 1, 8, 8, 2, 2}});
    Canvas canvas(60, 60);
    canvas.draw(*s);
    auto inside = canvas.at(30, 30), nearEdge = canvas.at(42, 30), far = canvas.at(54, 30);
    EXPECT_EQ(inside.b, 255);
    EXPECT_EQ(inside.r, 0);  // the glow stays under the shape
    EXPECT_GT(nearEdge.a, 64);
    EXPECT_EQ(nearEdge.r, nearEdge.a);  // pure red
    EXPECT_EQ(nearEdge.g, 0);
    EXPECT_EQ(far.a, 0);
    // A glowing vector-like drawing at half opacity fades with its glow.
    auto faded = square(20, 20, 20, 0x0000FF);
    faded->setFilters(s->filters());
    faded->setAlpha(0.5);
    Canvas half(60, 60);
    half.draw(*faded);
    EXPECT_NEAR(half.at(42, 30).a, nearEdge.a / 2, 2);
}

TEST(RenderTree, SubtreeWithUnusableScaleIsSkippedAndTheNextSiblingDrawn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double scale : {0.0, nan, inf, 1e-30}) {
        SCOPED_TRACE(scale);
        auto root = std::make_shared<Container>();
        auto broken = std::make_shared<Container>();
        broken->addChild(square(0, 0, 10, 0xFF0000));
        broken->setFilters({GlowFilter{}});
        broken->setScaleY(scale);
        root->addChild(broken);
        root->addChild(square(10, 0, 10, 0x0000FF));
        Canvas canvas(20, 10);
        canvas.draw(*root);
        EXPECT_EQ(canvas.status(), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(canvas.at(5, 5).a, 0);
        EXPECT_EQ(canvas.at(15, 5).b, 255);
        auto drawn = recordDrawing(*root);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[1].object, root->childAt(1).get());
    }
}

TEST(RenderTree, TheWalkPairsEachEntryWithItsLeaveAndPassesOverWhatIsRefused) {
    // The renderer saves Cairo's state on entering and restores it on leaving, so the
    // visits must pair up, and a refused subtree must end with its entry.
    struct Log final : DrawVisitor {
        std::string calls;
        bool enter(const DrawnObject& d) override {
            calls += "+" + d.object->name();
            return d.object->name() != "refused";
        }
        void leave(const DrawnObject& d) override { calls += "-" + d.object->name(); }
    };
    auto named = [](const char* name, std::shared_ptr<DisplayObject> o) {
        o->setName(name);
        return o;
    };
    auto root = std::make_shared<Container>();
    root->setName("root");
    auto refused = std::make_shared<Container>();
    refused->addChild(named("under", square(0, 0, 1, 0)));
    auto group = std::make_shared<Container>();
    group->setAlpha(0.5);
    group->addChild(named("inner", square(0, 0, 1, 0)));
    auto hidden = named("hidden", square(0, 0, 1, 0));
    hidden->setVisible(false);
    root->addChild(named("refused", refused));
    root->addChild(named("group", group));
    root->addChild(hidden);
    Log log;
    walkDrawing(*root, {}, log);
    EXPECT_EQ(log.calls, "+root+refused+group+inner-inner-group-root");
    auto drawn = recordDrawing(*root);
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_TRUE(drawn[3].grouped);
    EXPECT_EQ(drawn[4].depth, 2);
    EXPECT_DOUBLE_EQ(drawn[4].alpha, 0.5);
}

TEST(RenderTree, StageIsShownWholeOverItsBackgroundAndNotClipped) {
    Stage stage;
    stage.setDesignSize({2050, 1325});
    stage.display().displaySize = {400, 100};  // bands left and right
    stage.display().backgroundColor = 0x123456;
    auto root = std::make_shared<Container>();
    root->addChild(square(-200, 0, 200, 0xFF0000));  // beside the design area, in the left band
    stage.setRoot(root);
    ImageFrame frame(400, 100);
    Renderer renderer;
    renderer.renderStage(frame, stage, 0);
    cairo_surface_flush(FrameAccess::surface(frame));
    auto pixel = [&](int x, int y) {
        auto* data = cairo_image_surface_get_data(FrameAccess::surface(frame));
        return reinterpret_cast<std::uint32_t*>(
            data + y * cairo_image_surface_get_stride(FrameAccess::surface(frame)))[x];
    };
    StageTransform t = stage.transform();
    Point inside = t.toWindow({-100, 100});
    EXPECT_EQ(pixel(int(inside.x), int(inside.y)), 0xFFFF0000u);
    EXPECT_EQ(pixel(2, 50), 0xFF123456u);
}

// Whether a drawn object paints an opaque fill over a point of the walk's space:
// its opaque background, or a rectangle or circle of its own graphics filled
// opaquely. Paths of lines are left out; the page fills that matter are rectangles.
bool coversOpaquely(const DrawnObject& d, Point at) {
    if (d.alpha < 1 || d.color.alphaMultiplier < 1) return false;
    Point p = d.matrix.inverted().apply(at);
    if (d.object->opaqueBackground() && d.object->localBounds().contains(p)) return true;
    const Graphics* g = nullptr;
    if (auto* c = dynamic_cast<const Container*>(d.object)) g = &c->graphics();
    if (auto* shape = dynamic_cast<const Shape*>(d.object)) g = &shape->graphics();
    if (!g) return false;
    bool opaqueFill = false;
    for (const auto& command : g->commands()) {
        if (auto* f = std::get_if<cmd::BeginFill>(&command)) opaqueFill = f->alpha >= 1;
        if (std::holds_alternative<cmd::EndFill>(command)) opaqueFill = false;
        if (!opaqueFill) continue;
        if (auto* r = std::get_if<cmd::RoundRect>(&command);
            r && Rect::of(r->x, r->y, r->width, r->height).contains(p))
            return true;
        if (auto* c = std::get_if<cmd::Circle>(&command);
            c && std::hypot(p.x - c->x, p.y - c->y) <= c->radius)
            return true;
    }
    return false;
}

std::string pathOf(const DisplayObject& o) {
    std::string path = o.name().empty() ? "?" : o.name();
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) path = p->name() + "." + path;
    return path;
}

TEST(RenderTree, DrawingsAtTheBottomOfAPageShowAboveTheTemplate) {
    // Code puts drawings at depth 0 of a page; the page colour is the display's
    // background, so nothing the template places may cover them.
    const book::Book book = book::loadBook(std::getenv("ZV_ASSETS"), "phone");
    int pages = 0;
    for (const auto& symbol : book.symbols()) {
        if (book.desc(symbol).baseFile != "pages/template.json") continue;
        SCOPED_TRACE(symbol);
        ++pages;
        auto page = book.makeClip(symbol, symbol);
        page->enterFirstFrame();
        page->gotoAndStop(2);
        auto drawing = square(1250, 1000, 50, 0xFF0000);
        page->addChildAt(drawing, 0);

        auto drawn = recordDrawing(*page);
        std::size_t at = 0;
        while (at < drawn.size() && drawn[at].object != drawing.get()) ++at;
        ASSERT_LT(at, drawn.size()) << "the drawing is not drawn";
        Point centre = drawn[at].matrix.apply(Point{25, 25});
        for (std::size_t i = at + 1; i < drawn.size(); ++i)
            EXPECT_FALSE(coversOpaquely(drawn[i], centre))
                << "'" << pathOf(*drawn[i].object) << "' covers it";
    }
    EXPECT_GT(pages, 0);
}

}  // namespace
}  // namespace zv::render
