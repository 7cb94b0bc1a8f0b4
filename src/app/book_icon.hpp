#pragma once
// The book's icon, drawn from the SVG that is built into the program
// (desktop/zorvelan.svg): on the window, and as the PNG sizes installed beside the
// SVG in the icon theme, so that every size shows the same picture.

#include <cairo.h>

#include <memory>

struct SDL_Window;

namespace zv::app {

struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using IconPixels = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// The icon `size` pixels square (Cairo's premultiplied ARGB32); null when it cannot be drawn.
IconPixels drawIcon(int size);

// Gives the window the icon; a window without one is no failure.
void setWindowIcon(SDL_Window* window);

}  // namespace zv::app
