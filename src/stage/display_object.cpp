/*
 * Derives an object's displayed size and its transforms from the stored position, scale and
 * rotation. A declared natural size takes precedence over measured bounds, and setting a size
 * works backwards to a scale. Parent links are walked upward both to count revisions and to
 * compose matrices.
 */
#include "stage/display_object.hpp"

#include <cmath>
#include <numbers>

#include "stage/container.hpp"

namespace zv::stage {

double DisplayObject::width() const {
    if (naturalSize_) return naturalSize_->x * std::fabs(scaleX_);
    return boundsInParent().width;
}

double DisplayObject::height() const {
    if (naturalSize_) return naturalSize_->y * std::fabs(scaleY_);
    return boundsInParent().height;
}

void DisplayObject::setWidth(double w) {
    double base = naturalSize_ ? naturalSize_->x : localBounds().width;
    // With a natural width of 4500, asking for 2250 sets scaleX to 0.5. A base of zero has no such
    // scale, so the call changes nothing.
    if (base != 0) setScaleX(w / base);
}

void DisplayObject::setHeight(double h) {
    double base = naturalSize_ ? naturalSize_->y : localBounds().height;
    if (base != 0) setScaleY(h / base);
}

void DisplayObject::markChanged() {
    for (DisplayObject* o = this; o != nullptr; o = o->parent_) ++o->revision_;
}

Matrix DisplayObject::localMatrix() const {
    double r = rotation_ * std::numbers::pi / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    if (rotation_ == 0) {
        cs = 1;
        sn = 0;
    }
    return Matrix{cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x_, y_};
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    // Each ancestor's matrix goes on the left, so a point passes through the innermost transform
    // first.
    for (const DisplayObject* p = parent_; p != nullptr; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

bool DisplayObject::hasUsableScale() const {
    return std::isfinite(scaleX_) && std::isfinite(scaleY_) && scaleX_ != 0 && scaleY_ != 0 &&
           std::isfinite(x_) && std::isfinite(y_) && std::isfinite(rotation_);
}

}  // namespace zv::stage
