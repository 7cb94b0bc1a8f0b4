#pragma once
// A small transparent image to render into and probe.

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "render/cairo_frame.hpp"
#include "render/image_frame.hpp"
#include "render/renderer.hpp"
#include "render/text_measurer.hpp"
#include "stage/container.hpp"

namespace zv::render::test {

struct Pixel {
    int r, g, b, a;  // premultiplied, as stored
};

struct InkBox {
    int left = -1, top = -1, right = -1, bottom = -1;  // inclusive; -1: no ink
    int pixels = 0;
};

struct Canvas {
    ImageFrame frame;
    Renderer renderer;

    Canvas(int w, int h) : frame(w, h) {}

    void draw(const stage::DisplayObject& root, double pixelsPerUnit = 1, double seconds = 0) {
        renderer.renderTree(frame, root, pixelsPerUnit, seconds);
    }
    cairo_status_t status() const { return cairo_status(FrameAccess::context(frame)); }

    // Back to fully transparent, for drawing a next frame from nothing.
    void clear() {
        cairo_t* cr = FrameAccess::context(frame);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    Pixel at(int x, int y) const {
        cairo_surface_flush(FrameAccess::surface(frame));
        const unsigned char* data = cairo_image_surface_get_data(FrameAccess::surface(frame));
        int stride = cairo_image_surface_get_stride(FrameAccess::surface(frame));
        std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
        return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), int(p >> 24)};
    }

    // The largest difference of any channel of any pixel; the sizes must agree.
    int maxDifference(const Canvas& other) const {
        int most = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                Pixel p = at(x, y), q = other.at(x, y);
                most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g),
                                 std::abs(p.b - q.b), std::abs(p.a - q.a)});
            }
        return most;
    }

    InkBox ink() const {
        InkBox box;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                if (at(x, y).a == 0) continue;
                ++box.pixels;
                if (box.left < 0 || x < box.left) box.left = x;
                if (x > box.right) box.right = x;
                if (box.top < 0) box.top = y;
                box.bottom = y;
            }
        return box;
    }
};

// Fields where the book measures them: under a tree given the renderer's text
// measurer, as the stage gives its own to its root.
struct MeasuredTexts {
    std::shared_ptr<TextMeasurer> measurer = std::make_shared<TextMeasurer>();
    std::shared_ptr<stage::Container> tree = std::make_shared<stage::Container>();

    MeasuredTexts() { tree->attachTextMeasurer(measurer); }
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> object) {
        tree->addChild(object);
        return object;
    }
};

}  // namespace zv::render::test
