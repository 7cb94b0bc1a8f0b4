/*
 * Builds a byte key from everything a group's subtree paints and stores finished surfaces under
 * their object's address. keyOf() runs the ordinary drawing walk with a KeyWriter as visitor;
 * find() then compares that key with the stored one, and after a miss keep() stores the newly
 * drawn picture with its key. The entries and their byte total are shared with
 * KeptPictures::endFrame(), which has to run after each frame to drop what that frame did not use.
 * Every path that adds or removes an entry adjusts bytes_ with it.
 */
#include "render/effect_cache.hpp"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>

#include "render/draw_rules.hpp"
#include "stage/art.hpp"
#include "stage/container.hpp"
#include "stage/graphics.hpp"

namespace zv::render {
namespace {

// About a dozen full-window pictures at the design size; past it new pictures are
// not kept.
constexpr std::size_t kMaxBytes = std::size_t{128} << 20;

// Spells out what the walk of a group's subtree paints. Each field is written on its
// own, so that struct padding never reaches the key.
class KeyWriter final : public DrawVisitor {
  public:
    explicit KeyWriter(EffectCache::Key& key, const stage::DisplayObject& root)
        : key_(key), root_(root) {}
    // Turns false at the first object whose pixels the key cannot describe and stays false; the
    // bytes written by then are of no use.
    bool usable = true;

    template <class T>
    void put(T v) {
        // Values are compared by their bits, so 0.0 and -0.0 make different keys. That costs a
        // redraw at worst, never a wrong picture.
        static_assert(std::is_arithmetic_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        key_.insert(key_.end(), bytes, bytes + sizeof(T));
    }
    void put(const std::string& s) {
        // The length goes first so that neighbouring strings cannot run together: \"ab\" then
        // \"c\" would otherwise spell the same bytes as \"a\" then \"bc\".
        put(s.size());
        key_.insert(key_.end(), s.begin(), s.end());
    }
    void put(const stage::Rect& r) {
        put(r.empty);
        for (double v : {r.x, r.y, r.width, r.height}) put(v);
    }

    bool enter(const DrawnObject& d) override {
        const stage::DisplayObject& o = *d.object;
        // The bracket closed in leave() records nesting, so that a child and a following sibling
        // with the same fields give different keys.
        put('(');
        for (double v : {d.matrix.a, d.matrix.b, d.matrix.c, d.matrix.d, d.matrix.tx, d.matrix.ty})
            put(v);
        // The group's own opacity is applied when its picture is painted.
        if (&o != &root_) put(clampedAlpha(o.alpha()));
        put(d.grouped);
        putColor(o.colorTransform());
        const auto& filters = o.filters();
        put(filters.size());
        for (const auto& f : filters) {
            put(f.color);
            for (double v : {f.alpha, f.blurX, f.blurY, f.strength}) put(v);
            put(f.quality);
        }
        if (const auto& bg = o.opaqueBackground()) {
            put(*bg);
            put(o.localBounds());
        } else {
            put('-');
        }
        if (auto* c = dynamic_cast<const stage::Container*>(&o)) {
            putGraphics(c->graphics());
        } else if (auto* shape = dynamic_cast<const stage::Shape*>(&o)) {
            putGraphics(shape->graphics());
        } else if (auto* art = dynamic_cast<const stage::Art*>(&o)) {
            put(art->source());  // a picture file is read once, so its path names its pixels
        } else {
            usable = false;  // text and animations: their pixels are not all in the key
        }
        // False stops the descent, as nothing below can make the key usable again. Later siblings
        // are still entered, but not their children.
        return usable;
    }
    void leave(const DrawnObject&) override { put(')'); }

  private:
    void putColor(const stage::ColorTransform& t) {
        for (double v : {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier,
                         t.redOffset, t.greenOffset, t.blueOffset, t.alphaOffset})
            put(v);
    }

    void putGraphics(const stage::Graphics& g) {
        namespace cmd = stage::cmd;
        put(g.commands().size());
        for (const auto& command : g.commands()) {
            // The variant's index tells apart commands with the same fields, such as a move and a
            // line to the same point.
            put(static_cast<std::uint8_t>(command.index()));
            std::visit(
                [this](const auto& c) {
                    using C = std::decay_t<decltype(c)>;
                    if constexpr (std::is_same_v<C, cmd::LineStyle>) {
                        put(c.width), put(c.color), put(c.alpha);
                    } else if constexpr (std::is_same_v<C, cmd::BeginFill>) {
                        put(c.color), put(c.alpha);
                    } else if constexpr (std::is_same_v<C, cmd::MoveTo> ||
                                         std::is_same_v<C, cmd::LineTo>) {
                        put(c.x), put(c.y);
                    } else if constexpr (std::is_same_v<C, cmd::CubicTo>) {
                        for (double v : {c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y}) put(v);
                    } else if constexpr (std::is_same_v<C, cmd::Circle>) {
                        put(c.x), put(c.y), put(c.radius);
                    } else if constexpr (std::is_same_v<C, cmd::RoundRect>) {
                        for (double v :
                             {c.x, c.y, c.width, c.height, c.ellipseWidth, c.ellipseHeight})
                            put(v);
                    } else {
                        static_assert(
                            std::is_same_v<C, cmd::NoLine> || std::is_same_v<C, cmd::EndFill>,
                            "a drawing command with fields must reach the key");
                    }
                },
                command);
        }
    }

    EffectCache::Key& key_;
    const stage::DisplayObject& root_;
};

}  // namespace

bool EffectCache::keyOf(const DrawnObject& group, const stage::Rect& area, double pixelsPerUnit,
                        Key& key) {
    key.clear();
    // An object that no shared_ptr owns has no weak reference to watch, so a later object at the
    // same address could not be told from it.
    if (group.object->weak_from_this().expired()) return false;
    KeyWriter writer(key, *group.object);
    writer.put(pixelsPerUnit);
    writer.put(area);
    // This overload starts at the group itself with the matrix it already has, so the key holds
    // the transforms that drawing will use.
    walkDrawing(group, writer);
    return writer.usable;
}

// The surface returned still belongs to the entry: it may go at the next find(), keep() or
// endFrame(), so a caller that needs it longer must take a reference.
cairo_surface_t* EffectCache::find(const stage::DisplayObject& object, const Key& key) {
    auto it = entries_.find(&object);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    // A matching address is not enough, since a new object may have been allocated where a dead
    // one was; the owner must still be alive and be this very object.
    if (e.owner.lock().get() != &object || e.key != key) {
        // It can never be painted again: a new picture takes its place, and its
        // memory can serve that one.
        bytes_ -= e.bytes;
        // `e` refers into the entry erased here, so its bytes have to be subtracted first.
        entries_.erase(it);
        return nullptr;
    }
    e.used = true;
    ++counts_.reused;
    return e.picture.get();
}

void EffectCache::keep(const stage::DisplayObject& object, Key key, cairo_surface_t* picture) {
    // Only an image surface has the stride and height that the byte count below is made from.
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    // The old picture goes before the limit is tested, so it does not count against its
    // replacement. If the new one does not fit, the object is left with none.
    auto it = entries_.find(&object);
    if (it != entries_.end()) {
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
    // A 1000 by 500 ARGB32 picture has a stride of 4000 bytes and counts as 2,000,000.
    auto bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(picture)) *
                 static_cast<std::size_t>(cairo_image_surface_get_height(picture));
    if (bytes_ + bytes > kMaxBytes) return;
    Entry e;
    e.owner = object.weak_from_this();
    e.key = std::move(key);
    // The caller keeps its own reference and still has to release it. Both share the same pixels,
    // so drawing into the surface afterwards would change the kept picture.
    e.picture.reset(cairo_surface_reference(picture));
    e.bytes = bytes;
    // Counts as used in the frame that made it. That frame's endFrame() clears the mark, and
    // unless find() sets it again during the next frame, the picture is dropped at that one's end.
    e.used = true;
    bytes_ += bytes;
    entries_.emplace(&object, std::move(e));
    ++counts_.made;
}

void KeptPictures::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.used && !it->second.owner.expired()) {
            it->second.used = false;
            ++it;
        } else {
            bytes_ -= it->second.bytes;
            // erase() hands back the next entry; stepping on from the erased one would be invalid.
            it = entries_.erase(it);
        }
    }
}

}  // namespace zv::render
