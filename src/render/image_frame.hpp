#pragma once
// An offscreen frame: premultiplied ARGB32 pixels of a fixed size that the renderer
// draws into, shown by the window back end or written as PNG. How it is drawn is
// the renderer's business (render/cairo_frame.hpp, inside render only).

#include <cstdint>
#include <memory>
#include <string>

namespace zv::render {

class ImageFrame {
  public:
    ImageFrame(int width, int height);
    ~ImageFrame();
    ImageFrame(const ImageFrame&) = delete;
    ImageFrame& operator=(const ImageFrame&) = delete;

    // A PNG file read into a frame of its size; null, with `error` set, when it
    // cannot be read.
    static std::unique_ptr<ImageFrame> readPng(const std::string& path, std::string* error = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }
    bool ok() const;

    // The pixels as drawn so far: rows of `width()` pixels, `stride()` bytes apart,
    // each 0xAARRGGBB with its colour premultiplied by its alpha.
    const unsigned char* data() const;
    int stride() const;
    std::uint32_t pixel(int x, int y) const;

    // An empty string on success, else what went wrong.
    std::string writePng(const std::string& path) const;

  private:
    friend struct FrameAccess;
    struct Cairo;
    explicit ImageFrame(std::unique_ptr<Cairo> cairo);
    int width_, height_;
    std::unique_ptr<Cairo> cairo_;
};

}  // namespace zv::render
