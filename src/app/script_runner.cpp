/*
 * Turns script commands into pointer and key input on the stage. runTick first advances the drags
 * begun on earlier ticks, then carries out the commands due now, finding named targets by a search
 * down the stage tree. Drags outlive the tick that starts them, so they are kept in a list until
 * their release. It relies on being called with rising tick numbers.
 */
#include "app/script_runner.hpp"

#include <algorithm>

#include "stage/container.hpp"

namespace zv::app {
namespace {

using stage::DisplayObject;

bool shown(const DisplayObject& o) {
    return o.visible() && o.hasUsableScale();
}

// Top down: a container's children, highest first, lie above its own drawing.
const DisplayObject* topmostNamed(const DisplayObject& o, const std::string& name) {
    // A hidden object ends the search of its whole subtree, so a visible child of an invisible
    // container is never a target. A child is also found before a container of the same name.
    if (!shown(o)) return nullptr;
    if (auto* c = dynamic_cast<const stage::Container*>(&o))
        for (int i = c->numChildren() - 1; i >= 0; --i)
            if (auto* hit = topmostNamed(*c->childAt(i), name)) return hit;
    return o.name() == name ? &o : nullptr;
}

}  // namespace

std::optional<stage::Point> clickPointOf(const stage::Stage& stage, const std::string& name) {
    if (!stage.root()) return std::nullopt;
    const DisplayObject* target = topmostNamed(*stage.root(), name);
    if (!target) return std::nullopt;
    stage::Matrix m = target->concatenatedMatrix();
    stage::Rect local = target->localBounds();
    // Bounds that start at x 10 and are 40 wide give a centre of 30 in the object's own
    // coordinates, which the matrix then carries to the stage. An object with empty bounds is
    // aimed at by its origin.
    stage::Point centre =
        local.empty ? m.apply(stage::Point{0, 0})
                    : m.apply(stage::Point{local.x + local.width / 2, local.y + local.height / 2});
    return stage.transform().toWindow(centre);
}

ScriptRunner::ScriptRunner(InputScript script, stage::Stage& stage, Screenshot screenshot)
    : script_(std::move(script)), stage_(stage), screenshot_(std::move(screenshot)) {}

// A drag pressed on tick 10 moves on ticks 11 to 10 + kDragSteps, an equal part of the way each
// time, and is released at its end point one tick later. The path is reckoned from the press
// point, so it does not follow the object if that moves otherwise.
void ScriptRunner::stepDrags(long tick) {
    std::erase_if(drags_, [&](const Drag& d) {
        long step = tick - d.pressTick;
        if (step < 1) return false;
        double part = static_cast<double>(std::min(step, kDragSteps)) / kDragSteps;
        double x = d.from.x + d.dx * part, y = d.from.y + d.dy * part;
        if (step <= kDragSteps) {
            stage_.pointerMove(x, y);
            return false;
        }
        stage_.pointerUp(x, y);
        return true;
    });
}

ScriptRunner::Outcome ScriptRunner::runTick(long tick) {
    stepDrags(tick);
    auto& commands = script_.commands;
    while (next_ < commands.size() && commands[next_].tick < tick) ++next_;  // ticks that never ran
    // next_ only moves forward, so commands must be sorted by tick. One whose tick has already
    // passed is skipped, not run late.
    for (; next_ < commands.size() && commands[next_].tick == tick; ++next_) {
        const ScriptCommand& c = commands[next_];
        switch (c.kind) {
            case ScriptCommand::Kind::ClickName:
            case ScriptCommand::Kind::ClickPoint:
            case ScriptCommand::Kind::PointName:
            case ScriptCommand::Kind::PointPoint:
            case ScriptCommand::Kind::Drag: {
                using Kind = ScriptCommand::Kind;
                // For a drag, c.x and c.y are an offset, and p is replaced by the object's centre:
                // a centre of (100, 50) with offset (30, 0) ends at (130, 50). For a click or a
                // move to a point they are the window position itself.
                stage::Point p{c.x, c.y};
                if (c.kind == Kind::ClickName || c.kind == Kind::PointName || c.kind == Kind::Drag) {
                    auto found = clickPointOf(stage_, c.name);
                    if (!found) {
                        error_ = script_.where(c) + "no object named '" + c.name +
                                 "' is on the stage and visible at tick " + std::to_string(tick);
                        return Outcome::Failed;
                    }
                    p = *found;
                }
                stage_.pointerMove(p.x, p.y);
                if (c.kind == Kind::ClickName || c.kind == Kind::ClickPoint) {
                    stage_.pointerDown(p.x, p.y);
                    stage_.pointerUp(p.x, p.y);
                } else if (c.kind == Kind::Drag) {
                    stage_.pointerDown(p.x, p.y);
                    drags_.push_back({p, c.x, c.y, tick});
                }
                break;
            }
            case ScriptCommand::Kind::Key:
                stage_.keyDown(c.keyCode);
                break;
            case ScriptCommand::Kind::Screenshot:
                if (std::string e = screenshot_ ? screenshot_(c.name) : "no frame to write";
                    !e.empty()) {
                    error_ = script_.where(c) + e;
                    return Outcome::Failed;
                }
                break;
            // Later commands of the same tick are not run, and drags under way get no release.
            case ScriptCommand::Kind::Quit:
                return Outcome::Quit;
        }
    }
    return Outcome::Continue;
}

}  // namespace zv::app
