#pragma once
// Library art drawn from SVG files with librsvg. The SVG's own point (0, 0) is the
// art's registration point: with a viewBox one SVG user unit is one stage unit,
// without one a CSS pixel is.

#include <cairo.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/svg_measure.hpp"
#include "stage/geometry.hpp"

typedef struct _RsvgHandle RsvgHandle;

namespace zv::render {

class SvgArt {
  public:
    SvgArt() = default;
    ~SvgArt();
    SvgArt(const SvgArt&) = delete;
    SvgArt& operator=(const SvgArt&) = delete;

    // Draws the picture at the user-space origin; false when the file cannot be
    // read or parsed (remembered, so a bad file is read once). The picture is
    // rendered once for each device matrix it is drawn under (its scale, its turn
    // and where it falls within a pixel) into pixels that are painted from then on:
    // rendering an SVG costs far more than painting its pixels.
    bool draw(cairo_t* cr, const std::string& path);

    // Drops the rendered pixels that were not painted since the last call.
    void endFrame();
    // How many times a picture was rendered into pixels, for tests.
    std::size_t renderings() const { return renderings_; }

    // The extent of what the picture draws, around its registration point.
    std::optional<stage::Rect> bounds(const std::string& path, std::string* error = nullptr);

  private:
    struct SurfaceRelease {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    // The picture rendered under one device matrix, its translation taken to
    // within a pixel: device pixels from (x, y), relative to the whole pixel the
    // registration point falls in.
    struct Rendered {
        double matrix[6];
        std::unique_ptr<cairo_surface_t, SurfaceRelease> pixels;
        std::size_t bytes = 0;
        bool used = true;
    };
    struct Entry {
        RsvgHandle* handle = nullptr;  // null: unreadable
        double viewport[4] = {0, 0, 0, 0};
        std::optional<stage::Rect> extent;  // what rendering may touch, in SVG units
        std::vector<Rendered> rendered;
        std::string error;
    };
    Entry& entry(const std::string& path);
    cairo_surface_t* rendered(Entry& e, const double matrix[6]);
    std::map<std::string, Entry> cache_;
    std::size_t renderedBytes_ = 0;
    std::size_t renderings_ = 0;
};

}  // namespace zv::render
