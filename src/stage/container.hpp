#pragma once
// An object with children, drawn above its own vector graphics, bottom child first.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "stage/display_object.hpp"
#include "stage/graphics.hpp"

namespace zv::stage {

class Scheduler;
class TextMeasurer;

class Container : public DisplayObject {
public:
    ~Container() override;
    ObjectKind kind() const override { return ObjectKind::Container; }

    // On top; a child already here moves to the top.
    void addChild(const ObjectPtr& child);
    // At 0..n; a child already here is taken out first.
    void addChildAt(const ObjectPtr& child, int index);
    // Fails when `child` is not a child of this container.
    void removeChild(const DisplayObject& child);
    ObjectPtr removeChildAt(int index);
    void removeAllChildren();  // from the top down
    int childIndex(const DisplayObject& child) const;
    void setChildIndex(const DisplayObject& child, int index);  // 0..n-1
    int numChildren() const { return static_cast<int>(children_.size()); }
    const ObjectPtr& childAt(int index) const;
    // The lowest child of that name, or nullptr.
    ObjectPtr childByName(std::string_view name) const;
    // This object itself or any descendant.
    bool contains(const DisplayObject& object) const;
    bool hasChild(const DisplayObject& child) const { return child.parent() == this; }

    const std::vector<ObjectPtr>& children() const { return children_; }

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    Rect localBounds() const override;

    // The scheduler that runs the clips of this subtree: the stage attaches its
    // root; a test may attach a clip of its own.
    void attachScheduler(Scheduler& scheduler);
    void detachScheduler() { scheduler_.reset(); }
    Scheduler* attachedScheduler() const { return scheduler_.lock().get(); }
    // The text measurer of the subtree's text fields, given the same way.
    void attachTextMeasurer(std::weak_ptr<const TextMeasurer> measurer) { measurer_ = std::move(measurer); }
    std::shared_ptr<const TextMeasurer> attachedTextMeasurer() const { return measurer_.lock(); }

protected:
    // Called after a child leaves, however it leaves.
    virtual void childRemoved(DisplayObject&) {}
    void insertAt(const ObjectPtr& child, int index);

private:
    int indexOrFail(const DisplayObject& child) const;
    std::vector<ObjectPtr> children_;
    Graphics graphics_{*this};
    std::weak_ptr<Scheduler> scheduler_;
    std::weak_ptr<const TextMeasurer> measurer_;
};

using ContainerPtr = std::shared_ptr<Container>;

// Visits an object and, for containers, its descendants, parents before children
// and lower children before higher ones.
void forEachInTree(DisplayObject& root, const std::function<void(DisplayObject&)>& visit);

}  // namespace zv::stage
