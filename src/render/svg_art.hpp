#pragma once
// Library art drawn from SVG files with librsvg. The SVG's own point (0, 0) is the
// art's registration point: with a viewBox one SVG user unit is one stage unit,
// without one a CSS pixel is.

#include <cairo.h>

#include <map>
#include <optional>
#include <string>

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
    // read or parsed (remembered, so a bad file is read once).
    bool draw(cairo_t* cr, const std::string& path);

    // The extent of what the picture draws, around its registration point.
    std::optional<stage::Rect> bounds(const std::string& path, std::string* error = nullptr);

  private:
    struct Entry {
        RsvgHandle* handle = nullptr;  // null: unreadable
        double viewport[4] = {0, 0, 0, 0};
        std::string error;
    };
    Entry& entry(const std::string& path);
    std::map<std::string, Entry> cache_;
};

// Measures one SVG file for the art library, without keeping it.
std::optional<stage::Rect> measureSvg(const std::string& path, std::string* error = nullptr);

}  // namespace zv::render
