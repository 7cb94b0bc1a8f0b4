#pragma once
// An offscreen frame: a Cairo ARGB32 image surface of a fixed pixel size that the
// renderer draws into, shown by the window back end or written as PNG.

#include <cairo.h>

#include <string>

namespace zv::render {

class ImageFrame {
  public:
    ImageFrame(int width, int height);
    ~ImageFrame();
    ImageFrame(const ImageFrame&) = delete;
    ImageFrame& operator=(const ImageFrame&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_; }
    cairo_t* context() const { return cr_; }
    bool ok() const;

    // An empty string on success, else what went wrong.
    std::string writePng(const std::string& path) const;

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace zv::render
