#pragma once
// The stage: the root of the display tree shown in a window, the scheduler that
// runs it, the screen it is shown on and the routing of pointer and keys.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "stage/button.hpp"
#include "stage/container.hpp"
#include "stage/display_info.hpp"
#include "stage/scheduler.hpp"
#include "stage/text_field.hpp"

namespace zv::stage {

// The design area shown whole in the window: uniformly scaled, centred, not
// clipped (what lies beside it shows in the bands).
struct StageTransform {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;

    // With no design area, or no window, the stage is shown unscaled at the corner.
    static StageTransform forWindow(double windowWidth, double windowHeight, Size design);
    Point toStage(Point windowPixel) const { return {(windowPixel.x - offsetX) / scale, (windowPixel.y - offsetY) / scale}; }
    Point toWindow(Point stageUnits) const { return {stageUnits.x * scale + offsetX, stageUnits.y * scale + offsetY}; }
};

class Stage {
public:
    Scheduler& scheduler() { return scheduler_; }
    DisplayInfo& display() { return display_; }
    const DisplayInfo& display() const { return display_; }

    // The area that the book is designed for, in stage units: the book says; none
    // until it does. A size that is not positive and finite is a StageError.
    void setDesignSize(Size size);
    Size designSize() const { return display_.designSize; }

    // The book's root object, shown at the stage origin; its clips reach the
    // scheduler through it, and its text fields the text measurer.
    void setRoot(ObjectPtr root);

    // Measures the text of the fields under the root, as the renderer draws them;
    // none (the default): a rough estimate.
    void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);
    const std::shared_ptr<const TextMeasurer>& textMeasurer() const { return measurer_; }
    const ObjectPtr& root() const { return root_; }

    StageTransform transform() const {
        return StageTransform::forWindow(display_.displaySize.width, display_.displaySize.height,
                                         display_.designSize);
    }

    // The topmost visible object under a point in stage units that takes hits, or
    // nullptr; its nearest button (itself or an ancestor) answers the pointer.
    DisplayObject* hitTest(Point stagePoint) const;
    Button* buttonAt(Point stagePoint) const;

    // Input in window pixels: queued, handled between ticks. It also sets the
    // buttons' states: over under the pointer, down while pressed there.
    void pointerMove(double windowX, double windowY);
    void pointerDown(double windowX, double windowY);
    void pointerUp(double windowX, double windowY);
    void keyDown(int keyCode);

    // Runs at every pointer release, wherever it lands, before the click it makes.
    void onPointerUp(const Owner& owner, std::string routine, std::function<void()> handler) {
        releases_.add(owner, std::move(routine), std::move(handler));
    }

    // Dragging: from startDrag on, every pointer event moves `object` so that it
    // keeps the offset from the pointer (in its parent's units) that it had when
    // the drag began, with no bounds. One object at a time: a new drag ends the last.
    void startDrag(DisplayObject& object);
    // Ends the drag when `object` is the one dragged.
    void stopDrag(const DisplayObject& object);
    bool isDragged(const DisplayObject& object) const { return dragged_.lock().get() == &object; }

    // Handles queued events, then one display tick.
    void step();

    // Whether a frame drawn now could differ from the one last marked drawn: the
    // tree under the root changed, or the root, the display size, the design size,
    // the background colour or the text measurer did. True until a first frame is
    // marked.
    bool needsDrawing() const;
    void markDrawn();

private:
    struct Drawn {
        const DisplayObject* root = nullptr;
        std::uint64_t revision = 0;
        Size displaySize;
        Size designSize;
        std::uint32_t backgroundColor = 0;
        const TextMeasurer* measurer = nullptr;

        bool operator==(const Drawn&) const = default;
    };
    void pointerAt(Point stagePoint);
    void follow(Point stagePoint);
    Drawn now() const;
    Scheduler scheduler_;
    std::shared_ptr<const TextMeasurer> measurer_;
    DisplayInfo display_;
    ObjectPtr root_;
    std::optional<Drawn> drawn_;
    std::weak_ptr<Button> over_;     // the button under the pointer
    std::weak_ptr<Button> pressed_;  // the button the pointer went down on
    RoutineList<> releases_;
    Point pointer_;  // where the pointer was last, in stage units
    std::weak_ptr<DisplayObject> dragged_;
    Point grabOffset_;
};

}  // namespace zv::stage
