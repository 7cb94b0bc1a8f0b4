/*
 * Keeps small pictures of drawn objects so that a later frame can copy pixels instead of drawing
 * the shape. copyIn builds the key and either copies a matching picture or returns false; keep
 * takes that key and must run after the object is drawn, since it reads the pixels back from the
 * frame. bytes_ holds the stored total and has to follow each entry added or dropped.
 */
#include "render/bare_pictures.hpp"

namespace zv::render {
namespace {

// Copying a picture in beats drawing the shape only while it is small; the page's
// buttons are about 100 pixels a side.
constexpr long kLargestPicture = 256 * 256;
// Room for 64 pictures of the largest size, at 256 KiB each.
constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

// Copies `box` of one surface into the other, both placed by their device offsets.
void copyBox(cairo_surface_t* to, cairo_surface_t* from, const PixelBox& box) {
    cairo_t* cr = cairo_create(to);
    // SOURCE replaces the pixels, alpha included, where the default operator would blend them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_fill(cr);
    cairo_destroy(cr);
}

}  // namespace

bool BarePictures::copyIn(cairo_t* frame, const DrawnObject& d, std::uint32_t rgb, const PixelBox& box,
                          Key& key) {
    key.clear();
    if (box.width <= 0 || box.height <= 0 || long{box.width} * box.height > kLargestPicture) return false;
    if (!EffectCache::keyOf(d, stage::Rect::of(box.x, box.y, box.width, box.height), 1, key)) {
        // An empty key makes keep refuse the object.
        key.clear();
        return false;
    }
    for (int shift : {0, 8, 16}) key.push_back(static_cast<unsigned char>(rgb >> shift));
    auto it = entries_.find(d.object);
    if (it == entries_.end()) return false;
    Entry& e = it->second;
    // A new object can get the address of a freed one, so the weak pointer has to confirm the
    // owner.
    if (e.owner.lock().get() != d.object || e.key != key) {
        bytes_ -= e.bytes;
        entries_.erase(it);
        return false;
    }
    e.used = true;
    copyBox(cairo_get_target(frame), e.picture.get(), box);
    return true;
}

void BarePictures::keep(cairo_t* frame, const DrawnObject& d, Key key, const PixelBox& box) {
    const auto bytes = std::size_t(box.width) * std::size_t(box.height) * 4;
    if (key.empty() || bytes_ + bytes > kMaxBytes) return;
    std::unique_ptr<cairo_surface_t, SurfaceRelease> picture(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height));
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return;
    // Lets both surfaces share frame coordinates: for a box at 300, 200 that point lands on the
    // picture's first pixel.
    cairo_surface_set_device_offset(picture.get(), -box.x, -box.y);
    copyBox(picture.get(), cairo_get_target(frame), box);
    cairo_surface_flush(picture.get());
    Entry e;
    e.owner = d.object->weak_from_this();
    e.key = std::move(key);
    e.picture = std::move(picture);
    e.bytes = bytes;
    e.used = true;
    // Counts on copyIn having dropped the object's stale entry; the bytes of a replaced entry are
    // not taken off here.
    bytes_ += bytes;
    entries_.insert_or_assign(d.object, std::move(e));
}

}  // namespace zv::render
