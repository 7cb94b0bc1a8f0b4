/*
 * Turns window input into button states, handler calls and dragging, and tells when the stage
 * needs a redraw. Pointer calls convert pixels to stage units at once and post the rest, so hit
 * testing and handlers run when the scheduler processes its events. Each of those events goes
 * through pointerAt first, which moves the dragged object and then settles the button under the
 * pointer; press and release build on that. The buttons and the dragged object are held weakly, so
 * one that is destroyed drops out.
 */
#include "stage/stage.hpp"

#include <algorithm>
#include <cmath>

#include "stage/stage_error.hpp"

namespace zv::stage {
namespace {

// Takes the point in the object's own units and tries children from last to first, so a later
// child wins where two overlap. Each step down applies the inverse of the child's matrix. A
// container with its mouse disabled still lets its children be hit, while an invisible one hides
// its whole subtree.
DisplayObject* hitIn(DisplayObject& o, Point local) {
    if (!o.visible() || !o.hasUsableScale()) return nullptr;
    if (auto* c = dynamic_cast<Container*>(&o)) {
        for (int i = c->numChildren() - 1; i >= 0; --i) {
            DisplayObject& child = *c->childAt(i);
            if (child.backdrop()) continue;
            Matrix m = child.localMatrix();
            if (!m.invertible()) continue;
            if (DisplayObject* hit = hitIn(child, m.inverted().apply(local))) return hit;
        }
        if (c->mouseEnabled() && c->graphics().bounds().contains(local)) return c;
        return nullptr;
    }
    return o.mouseEnabled() && o.hitsLocal(local) ? &o : nullptr;
}

bool positiveAndFinite(double v) { return v > 0 && std::isfinite(v); }

// A stage point in the units of `object`'s parent; none off the tree or through a
// transform that cannot be undone.
std::optional<Point> inParentOf(const DisplayObject& object, Point stagePoint) {
    const Container* parent = object.parent();
    if (!parent) return std::nullopt;
    Matrix m = parent->concatenatedMatrix();
    if (!m.invertible()) return std::nullopt;
    return m.inverted().apply(stagePoint);
}

}  // namespace

StageTransform StageTransform::forWindow(double w, double h, Size design) {
    StageTransform t;
    if (!positiveAndFinite(w) || !positiveAndFinite(h) || !positiveAndFinite(design.width) ||
        !positiveAndFinite(design.height))
        return t;
    // The smaller ratio fits both sides: a 1000 by 500 window with a 500 by 500 design gives
    // min(2, 1) = 1, and offsets (1000 - 500) / 2 = 250 and 0.
    t.scale = std::min(w / design.width, h / design.height);
    t.offsetX = (w - design.width * t.scale) / 2;
    t.offsetY = (h - design.height * t.scale) / 2;
    return t;
}

void Stage::setDesignSize(Size size) {
    if (!positiveAndFinite(size.width) || !positiveAndFinite(size.height))
        throw StageError("a design size is positive and finite");
    display_.designSize = size;
}

void Stage::setRoot(ObjectPtr root) {
    if (auto old = std::dynamic_pointer_cast<Container>(root_)) {
        old->detachScheduler();
        old->attachTextMeasurer({});
    }
    root_ = std::move(root);
    if (auto c = std::dynamic_pointer_cast<Container>(root_)) {
        c->attachScheduler(scheduler_);
        c->attachTextMeasurer(measurer_);
    }
    drawn_.reset();  // a new root at an old root's address must still be drawn
}

void Stage::setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
    measurer_ = std::move(measurer);
    if (auto c = std::dynamic_pointer_cast<Container>(root_)) c->attachTextMeasurer(measurer_);
}

Stage::Drawn Stage::now() const {
    return {root_.get(), root_ ? root_->revision() : 0, display_.displaySize, display_.designSize,
            display_.backgroundColor, measurer_.get()};
}

bool Stage::needsDrawing() const {
    return !drawn_ || !(now() == *drawn_);
}

void Stage::markDrawn() { drawn_ = now(); }

DisplayObject* Stage::hitTest(Point p) const {
    if (!root_) return nullptr;
    Matrix m = root_->localMatrix();
    if (!m.invertible()) return nullptr;
    return hitIn(*root_, m.inverted().apply(p));
}

Button* Stage::buttonAt(Point p) const {
    for (DisplayObject* o = hitTest(p); o != nullptr; o = o->parent())
        if (o->kind() == ObjectKind::Button) return static_cast<Button*>(o);
    return nullptr;
}

namespace {

std::shared_ptr<Button> held(Button& b) { return std::static_pointer_cast<Button>(b.shared_from_this()); }

}  // namespace

void Stage::startDrag(DisplayObject& object) {
    dragged_ = object.weak_from_this();
    // The offset is object minus pointer: at x 100 with the pointer at 130 it is -30, so a pointer
    // at 150 puts the object at 120. Without a usable parent transform the offset is zero.
    auto at = inParentOf(object, pointer_).value_or(Point{object.x(), object.y()});
    grabOffset_ = {object.x() - at.x, object.y() - at.y};
}

void Stage::stopDrag(const DisplayObject& object) {
    if (isDragged(object)) dragged_.reset();
}

void Stage::follow(Point p) {
    // Kept even when nothing is dragged, since startDrag measures from it.
    pointer_ = p;
    auto object = dragged_.lock();
    if (!object) return;
    if (auto at = inParentOf(*object, p)) {
        object->setX(at->x + grabOffset_.x);
        object->setY(at->y + grabOffset_.y);
    }
}

void Stage::pointerAt(Point p) {
    follow(p);
    Button* b = buttonAt(p);
    auto previous = over_.lock();
    // Over handlers run on entering a button, not on moves within it.
    if (b == previous.get()) return;
    if (previous) previous->setState(ButtonState::Up);
    if (!b) {
        over_.reset();
        return;
    }
    auto keep = held(*b);  // a handler may take the button off the tree
    over_ = keep;
    // pressed_ outlasts a slide off the button, so coming back before the release shows it down
    // again.
    b->setState(pressed_.lock() == keep ? ButtonState::Down : ButtonState::Over);
    b->overHandlers().runAll([this, b](const auto& h, const std::string& name) {
        scheduler_.runGuarded(h, "the pointer-over handler '" + name + "' of '" + b->name() + "'");
    });
}

void Stage::pointerMove(double wx, double wy) {
    Point p = transform().toStage({wx, wy});
    scheduler_.post([this, p] { pointerAt(p); });
}

void Stage::pointerDown(double wx, double wy) {
    Point p = transform().toStage({wx, wy});
    scheduler_.post([this, p] {
        pointerAt(p);
        // Looked up afresh: the over handlers that pointerAt ran may have changed the tree.
        Button* b = buttonAt(p);
        if (!b) {
            pressed_.reset();
            return;
        }
        auto keep = held(*b);  // a handler may take the button off the tree
        pressed_ = keep;
        b->setState(ButtonState::Down);
        b->pressHandlers().runAll([this, b](const auto& h, const std::string& name) {
            scheduler_.runGuarded(h, "the press handler '" + name + "' of '" + b->name() + "'");
        });
    });
}

void Stage::pointerUp(double wx, double wy) {
    Point p = transform().toStage({wx, wy});
    scheduler_.post([this, p] {
        pointerAt(p);
        auto pressed = pressed_.lock();
        // Cleared before the release handlers run; the local pointer keeps the button alive
        // through its click handlers.
        pressed_.reset();
        releases_.runAll([this](const auto& h) { scheduler_.runGuarded(h); });
        // The release handlers may have changed the tree, so the click goes by what is under the
        // point now.
        Button* b = buttonAt(p);
        if (pressed) pressed->setState(b == pressed.get() ? ButtonState::Over : ButtonState::Up);
        if (!b || b != pressed.get()) return;
        b->clickHandlers().runAll([this, b](const auto& h, const std::string& name) {
            scheduler_.runGuarded(h, "the click handler '" + name + "' of '" + b->name() + "'");
        });
    });
}

void Stage::keyDown(int keyCode) {
    scheduler_.post([this, keyCode] { scheduler_.deliverKey(keyCode); });
}

void Stage::step() {
    scheduler_.processEvents();
    // Events come first, so a clip under the root that one sets playing advances in this same
    // tick.
    if (root_) scheduler_.tick(*root_);
}

}  // namespace zv::stage
