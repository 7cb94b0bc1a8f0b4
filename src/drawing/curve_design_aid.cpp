#include "drawing/curve_design_aid.hpp"

#include <array>
#include <memory>

#include "stage/button.hpp"
#include "stage/graphics.hpp"
#include "stage/numbers.hpp"

namespace zv::drawing {
namespace {

constexpr std::uint32_t kHandleColor = 0xFFFF00;
constexpr double kHandleRadius = 10;
constexpr std::uint32_t kGuideColor = 0xFF0000;
constexpr double kGuideWidth = 2;

struct HandleStart {
    const char* name;
    double x, y;
    double alpha;  // the end points' handles are the fainter ones
};
constexpr std::array<HandleStart, 4> kHandles = {{
    {"p0", 400, 200, 0.4},
    {"p1", 500, 200, 1},
    {"p2", 600, 200, 1},
    {"p3", 700, 200, 0.4},
}};

// One call's aid. The handles own it through their handlers and it holds them
// weakly, so it goes when they do.
struct GuideAid {
    std::array<std::weak_ptr<stage::Button>, 4> handles;
    std::weak_ptr<stage::Shape> guide;
    // While a handle is dragged, the owner of its showCoordinates routine; dropping
    // it ends the routine.
    std::array<std::shared_ptr<const char>, 4> drags;
    DebugLog log;

    void showCoordinates() const {
        auto layer = guide.lock();
        std::array<stage::Point, 4> at;
        for (std::size_t i = 0; i < handles.size(); ++i) {
            auto h = handles[i].lock();
            if (!h || !layer) return;
            at[i] = {h->x(), h->y()};
        }
        Curve c{at[0].x, at[0].y, at[1].x, at[1].y, at[2].x, at[2].y, at[3].x, at[3].y};
        auto& g = layer->graphics();
        g.clear();
        g.lineStyle(kGuideWidth, kGuideColor);
        g.moveTo(c.P0X, c.P0Y);
        g.cubicCurveTo(c.P1X, c.P1Y, c.P2X, c.P2Y, c.P3X, c.P3Y);
        if (log) log(curveLogLine(c));
    }
};

}  // namespace

std::string curveLogLine(const Curve& c) {
    std::string line;
    for (double v : {c.P0X, c.P0Y, c.P1X, c.P1Y, c.P2X, c.P2Y, c.P3X, c.P3Y}) {
        if (!line.empty()) line += ',';
        line += stage::numberToText(v);
    }
    return line;
}

void DrawGideCurvedLine(stage::Stage& stage, stage::Container& page, DebugLog log) {
    auto aid = std::make_shared<GuideAid>();
    aid->log = std::move(log);
    for (std::size_t i = 0; i < kHandles.size(); ++i) {
        const HandleStart& start = kHandles[i];
        auto handle = std::make_shared<stage::Button>();
        handle->setName(start.name);
        handle->graphics().beginFill(kHandleColor, start.alpha);
        handle->graphics().drawCircle(0, 0, kHandleRadius);
        handle->graphics().endFill();
        handle->setX(start.x);
        handle->setY(start.y);
        page.addChild(handle);
        aid->handles[i] = handle;

        handle->onPress(*handle, "startDrag", [&stage, aid, i] {
            auto h = aid->handles[i].lock();
            if (!h) return;
            stage.startDrag(*h);
            aid->drags[i] = std::make_shared<const char>();
            std::weak_ptr<GuideAid> weak = aid;
            stage.scheduler().addFrameRoutine(aid->drags[i], "showCoordinates", [weak] {
                if (auto a = weak.lock()) a->showCoordinates();
            });
        });
        stage.onPointerUp(*handle, "stopDrag", [&stage, aid, i] {
            if (auto h = aid->handles[i].lock()) stage.stopDrag(*h);
            aid->drags[i].reset();
        });
    }
    auto guide = std::make_shared<stage::Shape>();
    guide->setName(kGuideLayer);
    // Its bounds take in the control points, the handles' very centres: it must not
    // catch the presses meant for them.
    guide->setMouseEnabled(false);
    page.addChild(guide);
    aid->guide = guide;
}

}  // namespace zv::drawing
