#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <variant>

#include "book/authored_book.hpp"
#include "canvas.hpp"
#include "render/draw_list.hpp"
#include "stage/container.hpp"
#include "stage/graphics.hpp"
#include "stage/stage.hpp"
#include "stage/text_field.hpp"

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


// Whether two frames hold the same pixels, byte for byte.
bool samePixels(const ImageFrame& a, const ImageFrame& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    const std::size_t row = std::size_t(a.width()) * 4;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.data() + std::size_t(y) * a.stride(), b.data() + std::size_t(y) * b.stride(), row) != 0)
            return false;
    return true;
}

// What a renderer knows of a frame that holds only its background colour, and what
// it leaves out or copies in from the pixels it kept, must never show.
struct OnPlain {
    int leftOut = -1;  // fills left out of the first frame
    int pasted = -1;   // pictures copied into the second
};

// The stage of the root drawn twice as the window shows it, by one renderer, with
// `between` done to it after the first; each frame must equal one drawn by a new
// renderer under an object that paints no pixel but ends all it knows of the frame
// (an empty group): nothing is left out of that.
OnPlain drawnOnPlain(const std::shared_ptr<Container>& root, std::uint32_t background, stage::Size window,
                     stage::Size design = {200, 100}, const std::function<void(Stage&)>& between = {}) {
    Stage stage;
    stage.setDesignSize(design);
    stage.display().displaySize = window;
    stage.display().backgroundColor = background;
    stage.setRoot(root);
    Renderer renderer;
    OnPlain out;
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "the first frame" : "the second frame");
        ImageFrame shown(int(window.width), int(window.height)), whole(int(window.width), int(window.height));
        renderer.renderStage(shown, stage, 0);
        (frame == 0 ? out.leftOut : out.pasted) = frame == 0 ? renderer.fillsLeftOut() : renderer.picturesPasted();
        auto ending = std::make_shared<Container>();
        ending->setAlpha(0.5);
        root->addChildAt(ending, 0);
        Renderer fresh;
        fresh.renderStage(whole, stage, 0);
        root->removeChild(*ending);
        EXPECT_EQ(fresh.fillsLeftOut() + fresh.picturesPasted(), 0);
        EXPECT_TRUE(samePixels(shown, whole));
        if (frame == 0 && between) between(stage);
    }
    return out;
}

// A panel as the page template draws it: its fill, then its border over it.
std::shared_ptr<Shape> panel(std::uint32_t color, double border, double corner = 40) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(color);
    if (border > 0) s->graphics().lineStyle(border, 0x2E4A6B);
    s->graphics().drawRoundRect(0, 0, 180, 80, corner, corner);
    s->graphics().endFill();
    return s;
}

constexpr std::uint32_t kPage = 0x15263F;

TEST(RenderTree, AFillOfTheBackgroundOverNothingElseIsLeftOutWhereItChangesNoPixel) {
    // Cairo blends a pixel covered in part with the colour it holds, and not always
    // back to that colour: a fill is left out only where it covers whole pixels, or
    // where its own border covers the pixels it covers in part.
    struct Case {
        const char* name;
        std::uint32_t display;
        double x, y, rotation, border, corner;
        stage::Size window;  // the design area is 200 by 100
        bool redFirst, grouped, asBackground;
        int leftOut;
    } cases[] = {
        {"a bordered panel over whole pixels", kPage, 10, 10, 0, 4, 40, {200, 100}, false, false, false, 1},
        {"moved and scaled by parts of a pixel", kPage, 10.37, 9.61, 0, 4, 40, {190, 95}, false, false, false, 1},
        {"turned", kPage, 60.5, 3.25, 17, 4, 40, {200, 100}, false, false, false, 1},
        {"its border too thin to cover its edge", kPage, 10.37, 9.61, 0, 4, 40, {173, 91}, false, false, false, 0},
        {"corners tighter than its border", kPage, 10, 10, 0, 4, 6, {200, 100}, false, false, false, 0},
        {"a rectangle over whole pixels", kPage, 10, 10, 0, 0, 0, {200, 100}, false, false, false, 1},
        {"a rectangle at parts of a pixel", kPage, 10.5, 10, 0, 0, 0, {200, 100}, false, false, false, 0},
        {"a rectangle scaled off whole pixels", kPage, 10, 10, 0, 0, 0, {190, 95}, false, false, false, 0},
        {"rounded corners and no border", kPage, 10, 10, 0, 0, 40, {200, 100}, false, false, false, 0},
        {"a black display", 0x000000, 10, 10, 0, 4, 40, {200, 100}, false, false, false, 0},
        {"over a drawing", kPage, 10, 10, 0, 4, 40, {200, 100}, true, false, false, 0},
        {"in a group", kPage, 10, 10, 0, 4, 40, {200, 100}, false, true, false, 0},
        {"an opaque background over whole pixels", kPage, 10, 10, 0, 0, 0, {200, 100}, false, false, true, 1},
        {"an opaque background at parts of a pixel", kPage, 10.5, 10, 0, 0, 0, {200, 100}, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<Container>();
        if (c.redFirst) root->addChild(square(20, 20, 30, 0xFF0000));
        std::shared_ptr<DisplayObject> p = panel(kPage, c.border, c.corner);
        if (c.asBackground) {
            auto box = std::make_shared<Container>();
            box->setOpaqueBackground(kPage);
            box->addChild(square(0, 0, 80, 0x00FF00, 0));
            p = box;
        }
        p->setX(c.x);
        p->setY(c.y);
        p->setRotation(c.rotation);
        if (c.grouped) p->setAlpha(0.999);
        root->addChild(p);
        root->addChild(square(100, 40, 20, 0xFFD166));  // a drawing above it
        EXPECT_EQ(drawnOnPlain(root, c.display, c.window).leftOut, c.leftOut);
    }
}

TEST(RenderTree, ABorderedPanelLeftOutLeavesTheFrameAsDrawingItDoes) {
    // Borders just wide enough, at many parts of a pixel, turns and colours.
    for (std::uint32_t color : {kPage, 0x000000u, 0xFFFFFFu, 0x808080u, 0x7F017Eu, 0x03FDC9u})
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(std::to_string(color) + " " + std::to_string(i));
            auto root = std::make_shared<Container>();
            auto p = panel(color, 3.51 + 0.1 * (i % 3), 10 + 7 * i);
            p->setX(3.17 + i * 0.731);
            p->setY(2.9 + i * 0.377);
            p->setRotation(i * 7.3);
            p->setScaleY(1 + 0.01 * i);
            root->addChild(p);
            EXPECT_EQ(drawnOnPlain(root, color, {200, 100}).leftOut, 1);
        }
}

TEST(RenderTree, AQuestionPagesPanelIsLeftOutOverThePageColourAndTheFrameIsTheSame) {
    const book::Book book = book::loadBook(std::getenv("ZV_ASSETS"), "phone");
    auto page = book.makeClip("page0_1_1_M", "page0_1_1_M");
    page->enterFirstFrame();
    page->gotoAndStop(2);
    struct Case {
        const char* name;
        std::uint32_t display;
        stage::Size window;
        int leftOut;
    } cases[] = {
        {"the design size", book.background(), {2050, 1325}, 1},
        {"a window at parts of a pixel", book.background(), {2001, 1311}, 1},
        {"a window where its border is too thin", book.background(), {1025, 663}, 0},
        {"the monitor's black", 0x000000, {2050, 1325}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<Container>();
        root->addChild(page);
        EXPECT_EQ(drawnOnPlain(root, c.display, c.window, {2050, 1325}).leftOut, c.leftOut);
        root->removeChild(*page);
    }
}

TEST(RenderTree, SmallShapesOnBareBackgroundAreCopiedInFromTheirPixelsWhileUnchanged) {
    // Buttons of the page's side bar: bordered, turned, at parts of a pixel.
    auto button = [](double x, double y, double side = 40) {
        auto s = std::make_shared<Shape>();
        s->graphics().beginFill(0x1F3A5C);
        s->graphics().lineStyle(3, 0x8FB8DE);
        s->graphics().drawRoundRect(0, 0, side, side, 12, 12);
        s->graphics().endFill();
        s->graphics().beginFill(0xFFFFFF);
        s->graphics().drawCircle(side / 2, side / 2, side / 5);
        s->graphics().endFill();
        s->setX(x);
        s->setY(y);
        s->setRotation(90);
        return s;
    };
    auto text = [] {
        auto t = std::make_shared<TextField>();
        t->setText("آغاز");
        t->setX(40);
        t->setY(30);
        return t;
    };
    auto moved = button(50.3, 10.7);
    auto narrow = std::make_shared<TextField>();
    narrow->setText("آغاز و در پایان حرکت");
    narrow->setAutoSize(false);
    narrow->setBox(10, 20);
    narrow->setX(150);
    narrow->setY(25);
    auto bordered = panel(kPage, 4);
    bordered->setX(5);
    bordered->setY(5);
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<DisplayObject>> objects;
        std::function<void(Stage&)> between;
        int pasted;
    } cases[] = {
        {"apart, one partly outside the frame",
         {button(50.3, 10.7), button(110.45, 20), button(12, 60.2)}, {}, 3},
        {"one over another", {button(50.3, 10.7), button(70, 30)}, {}, 1},
        // The panel too large to keep: its fill left out, only its border paints.
        {"inside a panel whose fill is left out", {bordered, button(100, 32, 25)}, {}, 1},
        {"on a panel's border", {bordered, button(100, 12, 25)}, {}, 0},
        {"over a text", {text(), button(130, 20)}, {}, 0},
        // Right to left from the right edge of a box far too narrow: it reaches left.
        {"over a text longer than its box",
         {narrow, button(148, 15)},
         [narrow](Stage&) { narrow->setText("در پایان حرکت رسم کنید"); },
         0},
        {"wholly outside the frame", {button(-300, 10)}, {}, 0},
        {"moved by part of a pixel", {moved}, [moved](Stage&) { moved->setX(50.55); }, 0},
        {"over another background colour",
         {button(50.3, 10.7)},
         [](Stage& s) { s.display().backgroundColor = 0x000000; },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<Container>();
        for (const auto& o : c.objects) root->addChild(o);
        EXPECT_EQ(drawnOnPlain(root, kPage, {570, 285}, {200, 100}, c.between).pasted, c.pasted);
    }
}

}  // namespace
}  // namespace zv::render
