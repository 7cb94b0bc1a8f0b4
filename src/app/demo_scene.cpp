/*
 * Builds a small scene by hand, without any book content: a page with two lines of text, a glowing
 * curve, a moving circle, a marker and a button. Three routines drive it: a click repaints the
 * circle, each frame moves it, and the arrow keys move the marker. They share one DemoState, and
 * the root is put on the stage once everything is in place.
 */
#include "app/demo_scene.hpp"

#include <cmath>
#include <memory>
#include <numbers>

#include "stage/graphics.hpp"
#include "stage/key_codes.hpp"
#include "stage/text_field.hpp"

namespace zv::app {
namespace {

using namespace zv::stage;

// Indexed by DemoState::color, which therefore has to stay 0 or 1.
constexpr std::uint32_t kCircleColors[2] = {0xE76F51, 0x264653};

struct DemoState {
    std::shared_ptr<Shape> circle;
    std::shared_ptr<Shape> marker;
    int color = 0;
    long frames = 0;

    void paintCircle() {
        // Without the clear, each repaint would add another circle on top of the earlier ones.
        circle->graphics().clear();
        circle->graphics().beginFill(kCircleColors[color]);
        circle->graphics().drawCircle(0, 0, 60);
        circle->graphics().endFill();
    }
};

std::shared_ptr<TextField> text(const std::string& content, double x, double y, double size,
                                std::uint32_t color) {
    auto t = std::make_shared<TextField>();
    t->setText(content);
    t->setX(x);
    t->setY(y);
    t->setFormat(TextFormat{size, true});
    t->setTextColor(color);
    return t;
}

}  // namespace

void showDemoScene(Stage& stage) {
    stage.display().backgroundColor = 0x22303C;
    auto root = std::make_shared<Container>();
    root->setName("demo");

    auto page = std::make_shared<Shape>();
    page->graphics().beginFill(0xF4F1E8);
    page->graphics().drawRoundRect(0, 0, kDesignWidth, kDesignHeight, 60, 60);
    root->addChild(page);

    auto title = text("سلام، این یک آزمایش است", 100, 60, 90, 0x1D3557);
    title->setBox(1850, 160);
    root->addChild(title);
    auto line = text("می‌خواهم ۱۲۳۴۵۶۷۸۹۰", 100, 230, 70, 0x6A040F);
    line->setAutoSize(true);
    root->addChild(line);

    auto curve = std::make_shared<Shape>();
    curve->setName("demoCurve");
    curve->graphics().lineStyle(12, 0xE63946);
    curve->graphics().moveTo(150, 1000);
    curve->graphics().cubicCurveTo(600, 450, 1200, 1300, 1900, 700);
    curve->setFilters({GlowFilter{0x00F0FF, 1, 10, 10, 10, 3}});
    root->addChild(curve);

    auto state = std::make_shared<DemoState>();
    state->circle = std::make_shared<Shape>();
    state->circle->setName("demoCircle");
    // Only y is set here; x comes from the frame routine. The circle is drawn around its own
    // origin, so these are its centre's coordinates.
    state->circle->setY(620);
    state->paintCircle();
    root->addChild(state->circle);

    state->marker = std::make_shared<Shape>();
    state->marker->setName("demoMarker");
    state->marker->graphics().beginFill(0xFFFF00);
    state->marker->graphics().drawRoundRect(0, 0, 80, 80, 16, 16);
    state->marker->graphics().beginFill(0x00FF00, 0.5);
    state->marker->graphics().drawCircle(40, 40, 30);
    state->marker->graphics().endFill();
    state->marker->setColorTransform(ColorTransform::solid(0x8338EC));
    state->marker->setAlpha(0.8);
    state->marker->setX(1700);
    state->marker->setY(380);
    root->addChild(state->marker);

    auto button = std::make_shared<Button>();
    button->setName("demoButton");
    auto face = std::make_shared<Shape>();
    face->graphics().lineStyle(6, 0x1B6F65);
    face->graphics().beginFill(0x2A9D8F);
    face->graphics().drawRoundRect(0, 0, 400, 140, 40, 40);
    face->graphics().endFill();
    button->addChild(face);
    auto label = text("رنگ دایره", 0, 30, 56, 0xFFFFFF);
    // The box is as wide as the button's face, so centring the text in it centres it on the
    // button.
    label->setBox(400, 90);
    label->setAlign(TextAlign::Center);
    button->addChild(label);
    // The face is 400 wide, so its middle lies at 825 + 200 = 1025, the centre of the circle's
    // swing.
    button->setX(825);
    button->setY(1120);
    root->addChild(button);

    // The address serves only as the routines' identity. It stays unique because their closures
    // hold the state itself.
    const void* owner = state.get();
    button->onClick(RoutineId{owner, "toggle colour"}, [state] {
        state->color = 1 - state->color;
        state->paintCircle();
    });
    stage.scheduler().addFrameRoutine(RoutineId{owner, "move circle"}, [state] {
        ++state->frames;
        // One swing takes 90 frames and runs between x = 325 and x = 1725. At frame 15 the sine is
        // about 0.866, so x is about 1631; at frame 45 the circle is back at 1025.
        state->circle->setX(1025 + 700 * std::sin(state->frames * 2 * std::numbers::pi / 90));
    });
    stage.scheduler().addKeyRoutine(RoutineId{owner, "move marker"}, [state](int key) {
        Shape& m = *state->marker;
        if (key == keys::Left) m.setX(m.x() - 40);
        if (key == keys::Right) m.setX(m.x() + 40);
        // y grows downwards, so Up subtracts: from the start at 380, one press gives 340.
        if (key == keys::Up) m.setY(m.y() - 40);
        if (key == keys::Down) m.setY(m.y() + 40);
    });
    // The scene keeps its state alive through the routines that hold it.
    stage.setRoot(root);
}

}  // namespace zv::app
