#pragma once
// The base of everything on the display tree: a named object with a position,
// scale, rotation, opacity, visibility, colour transform and filters. Every change
// that shows counts up the revision of the object and of each ancestor, so a host
// can tell a tree that would draw as it did last time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stage/geometry.hpp"

namespace zv::stage {

class Container;

// Per channel: result = channel * multiplier + offset (offsets in 0..255 units).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool operator==(const ColorTransform&) const = default;
    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    // A solid tint: every colour channel becomes the colour's, alpha kept.
    static ColorTransform solid(std::uint32_t rgb) {
        ColorTransform t;
        t.redMultiplier = t.greenMultiplier = t.blueMultiplier = 0;
        t.redOffset = (rgb >> 16) & 0xFF;
        t.greenOffset = (rgb >> 8) & 0xFF;
        t.blueOffset = rgb & 0xFF;
        return t;
    }
};

struct GlowFilter {
    std::uint32_t color = 0xFF0000;
    double alpha = 1;
    double blurX = 6;
    double blurY = 6;
    double strength = 2;
    int quality = 1;  // number of box-blur passes

    bool operator==(const GlowFilter&) const = default;
};

enum class ObjectKind { Shape, Text, Art, Animation, Container, Clip, Button, Loader };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    virtual ~DisplayObject() = default;

    virtual ObjectKind kind() const = 0;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v) { update(x_, v); }
    void setY(double v) { update(y_, v); }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v) { update(scaleX_, v); }
    void setScaleY(double v) { update(scaleY_, v); }
    double rotation() const { return rotation_; }  // degrees
    void setRotation(double degrees) { update(rotation_, degrees); }
    double alpha() const { return alpha_; }
    void setAlpha(double v) { update(alpha_, v); }
    bool visible() const { return visible_; }
    void setVisible(bool v) { update(visible_, v); }

    // Pages and the bar declare the size of their content (4500 by 3000); their
    // displayed size is that times their scale, whatever their children measure.
    const std::optional<Point>& naturalSize() const { return naturalSize_; }
    void setNaturalSize(double w, double h) { naturalSize_ = Point{w, h}; }

    double width() const;
    double height() const;
    void setWidth(double w);   // sets scaleX
    void setHeight(double h);  // sets scaleY

    const std::optional<std::uint32_t>& opaqueBackground() const { return opaqueBackground_; }
    void setOpaqueBackground(std::optional<std::uint32_t> rgb) { update(opaqueBackground_, rgb); }

    ColorTransform colorTransform() const { return colorTransform_; }  // a copy
    void setColorTransform(const ColorTransform& t) { update(colorTransform_, t); }

    std::vector<GlowFilter> filters() const { return filters_; }  // a copy
    void setFilters(std::vector<GlowFilter> f) { update(filters_, std::move(f)); }

    // Whether pointer hits may land on this object (text fields turn it off).
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }

    // A backdrop is its parent's bottom layer whatever its child index: drawn
    // beneath all of the parent's other children, in their order, and never under a
    // pointer. Child indexes and counts are as they are; only drawing and hits see
    // the difference.
    bool backdrop() const { return backdrop_; }
    void setBackdrop(bool v) { update(backdrop_, v); }

    Container* parent() const { return parent_; }

    // Position, rotation and scale as one transform into the parent's units.
    Matrix localMatrix() const;
    // Down from the root of whatever tree holds this object.
    Matrix concatenatedMatrix() const;
    bool hasUsableScale() const;

    // Bounds of the content in its own units, and in its parent's units.
    virtual Rect localBounds() const = 0;
    Rect boundsInParent() const { return localMatrix().apply(localBounds()); }

    // Whether a point in this object's own units lands on its content.
    virtual bool hitsLocal(Point p) const { return localBounds().contains(p); }

    // Goes up at every change that shows in this object or anywhere under it. Names,
    // pointer settings and natural sizes draw nothing and leave it alone; so does
    // setting a value that is already there.
    std::uint64_t revision() const { return revision_; }
    // Counts a change that shows: this object's revision and its ancestors' go up.
    void markChanged();

protected:
    // Sets a field and marks the change, unless the field already holds the value.
    template <class T, class V>
    void update(T& field, V&& value) {
        if (field == value) return;
        field = std::forward<V>(value);
        markChanged();
    }

private:
    friend class Container;
    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool backdrop_ = false;
    std::optional<Point> naturalSize_;
    std::optional<std::uint32_t> opaqueBackground_;
    ColorTransform colorTransform_;
    std::vector<GlowFilter> filters_;
    Container* parent_ = nullptr;
    std::uint64_t revision_ = 0;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace zv::stage
