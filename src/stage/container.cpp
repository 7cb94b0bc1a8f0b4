/*
 * Keeps an ordered child list in step with each child's parent pointer. Adding a child that has
 * another parent takes it from there first, and adding one already here only moves it. Removal
 * clears the pointer before childRemoved runs, so that hook sees a detached child; reordering does
 * not call it. Bad indexes and foreign children throw StageError before the list changes, except
 * that insertAt clamps its index.
 */
#include "stage/container.hpp"

#include <algorithm>
#include <string>

#include "stage/scheduler.hpp"
#include "stage/stage_error.hpp"

namespace zv::stage {

Container::~Container() {
    // Children can outlive the container through other references, and their plain parent pointer
    // would then dangle.
    for (auto& c : children_) c->parent_ = nullptr;
}

void Container::insertAt(const ObjectPtr& child, int index) {
    if (!child) throw StageError("a null child cannot be added");
    if (child.get() == this) throw StageError("an object cannot be its own child");
    // Refuses a container that already holds this one, since the cycle would make walks up the
    // parents endless.
    if (auto* asContainer = dynamic_cast<Container*>(child.get()); asContainer && asContainer->contains(*this))
        throw StageError("an object cannot be added inside itself");
    // The argument may refer to an entry of the old parent's list, which the erase below would
    // destroy, so a copy holds the object.
    ObjectPtr keep = child;
    if (Container* old = keep->parent_) {
        old->children_.erase(std::find(old->children_.begin(), old->children_.end(), keep));
        keep->parent_ = nullptr;
        old->markChanged();
        old->childRemoved(*keep);
    }
    // Clamped only now because taking the child out may have shortened this very list.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
    keep->parent_ = this;
    markChanged();
}

void Container::addChild(const ObjectPtr& child) {
    if (child && child->parent_ == this) {
        setChildIndex(*child, numChildren() - 1);
        return;
    }
    insertAt(child, numChildren());
}

void Container::addChildAt(const ObjectPtr& child, int index) {
    // A child already here does not count toward the limit: with three children, a newcomer may go
    // to 0..3 but one of the three only to 0..2.
    int limit = numChildren() - ((child && child->parent_ == this) ? 1 : 0);
    if (index < 0 || index > limit)
        throw StageError("child index " + std::to_string(index) + " is outside 0.." + std::to_string(limit));
    if (child && child->parent_ == this) {
        setChildIndex(*child, index);
        return;
    }
    insertAt(child, index);
}

int Container::indexOrFail(const DisplayObject& child) const {
    if (child.parent_ != this) throw StageError("'" + child.name() + "' is not a child of '" + name() + "'");
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == &child) return i;
    throw StageError("child list is inconsistent");
}

void Container::removeChild(const DisplayObject& child) { removeChildAt(indexOrFail(child)); }

ObjectPtr Container::removeChildAt(int index) {
    if (index < 0 || index >= numChildren())
        throw StageError("child index " + std::to_string(index) + " is outside 0.." +
                         std::to_string(numChildren() - 1));
    ObjectPtr c = children_[index];
    children_.erase(children_.begin() + index);
    c->parent_ = nullptr;
    markChanged();
    childRemoved(*c);
    return c;
}

void Container::removeAllChildren() {
    while (!children_.empty()) removeChildAt(numChildren() - 1);
}

int Container::childIndex(const DisplayObject& child) const { return indexOrFail(child); }

void Container::setChildIndex(const DisplayObject& child, int index) {
    int from = indexOrFail(child);
    if (index < 0 || index >= numChildren())
        throw StageError("child index " + std::to_string(index) + " is outside 0.." +
                         std::to_string(numChildren() - 1));
    if (from == index) return;
    ObjectPtr c = children_[from];
    children_.erase(children_.begin() + from);
    // The index counts places after the erase: moving A to 2 in A, B, C gives B, C, A.
    children_.insert(children_.begin() + index, c);
    markChanged();
}

const ObjectPtr& Container::childAt(int index) const {
    if (index < 0 || index >= numChildren())
        throw StageError("child index " + std::to_string(index) + " is outside 0.." +
                         std::to_string(numChildren() - 1));
    return children_[index];
}

ObjectPtr Container::childByName(std::string_view n) const {
    for (auto& c : children_)
        if (c->name() == n) return c;
    return nullptr;
}

bool Container::contains(const DisplayObject& object) const {
    for (const DisplayObject* o = &object; o != nullptr; o = o->parent())
        if (o == this) return true;
    return false;
}

void Container::attachScheduler(Scheduler& scheduler) { scheduler_ = scheduler.handle(); }

Rect Container::localBounds() const {
    Rect r = graphics_.bounds();
    for (auto& c : children_) r = r.united(c->boundsInParent());
    return r;
}

void forEachInTree(DisplayObject& root, const std::function<void(DisplayObject&)>& visit) {
    visit(root);
    if (auto* c = dynamic_cast<Container*>(&root)) {
        // The copy also keeps each child alive until its visit; children added after it is taken
        // are not visited, and removed ones still are.
        auto snapshot = c->children();  // visits may change the list
        for (auto& child : snapshot) forEachInTree(*child, visit);
    }
}

}  // namespace zv::stage
