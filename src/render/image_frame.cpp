/*
 * Owns a Cairo image surface and the one context that draws into it, and gives out its pixels
 * directly or as a PNG. Both constructors end with the same pair, made blank or filled from a
 * file. Drawing code reaches the pair through FrameAccess, which lends the pointers without adding
 * a reference, so they are good only while the frame lives.
 */
#include "render/image_frame.hpp"

#include <algorithm>

#include "render/cairo_frame.hpp"

namespace zv::render {

struct ImageFrame::Cairo {
    cairo_surface_t* surface;
    cairo_t* cr;

    explicit Cairo(cairo_surface_t* s) : surface(s), cr(cairo_create(s)) {}
    ~Cairo() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Cairo(const Cairo&) = delete;
    Cairo& operator=(const Cairo&) = delete;
};

// Sizes below 1 are raised to 1, so a request for 0 by -5 gives a frame of one pixel.
ImageFrame::ImageFrame(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      cairo_(std::make_unique<Cairo>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_))) {}

// The sizes are read before `cairo` is moved away, which rests on width_ and height_ being
// declared ahead of cairo_.
ImageFrame::ImageFrame(std::unique_ptr<Cairo> cairo)
    : width_(cairo_image_surface_get_width(cairo->surface)),
      height_(cairo_image_surface_get_height(cairo->surface)),
      cairo_(std::move(cairo)) {}

// Defined here because destroying the unique_ptr needs the complete Cairo type, which the header
// only declares.
ImageFrame::~ImageFrame() = default;

std::unique_ptr<ImageFrame> ImageFrame::readPng(const std::string& path, std::string* error) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        if (error) *error = "cannot read '" + path + "': " + cairo_status_to_string(cairo_surface_status(png));
        // Cairo reports failure with a surface in an error state rather than null, and that one is
        // released like any other.
        cairo_surface_destroy(png);
        return nullptr;
    }
    // Whatever the file held, the frame's pixels are ARGB32.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(png),
                                                       cairo_image_surface_get_height(png));
    auto cairo = std::make_unique<Cairo>(argb);
    cairo_set_source_surface(cairo->cr, png, 0, 0);
    // SOURCE copies the pixels, alpha included, instead of blending them; OVER, the default, is
    // put back for later drawing.
    cairo_set_operator(cairo->cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo->cr);
    cairo_set_operator(cairo->cr, CAIRO_OPERATOR_OVER);
    cairo_surface_destroy(png);
    return std::unique_ptr<ImageFrame>(new ImageFrame(std::move(cairo)));
}

// Cairo's errors stick to the surface or context, so one call after a run of drawing tells whether
// any of it failed.
bool ImageFrame::ok() const {
    return cairo_surface_status(cairo_->surface) == CAIRO_STATUS_SUCCESS &&
           cairo_status(cairo_->cr) == CAIRO_STATUS_SUCCESS;
}

const unsigned char* ImageFrame::data() const {
    cairo_surface_flush(cairo_->surface);
    return cairo_image_surface_get_data(cairo_->surface);
}

int ImageFrame::stride() const {
    return cairo_image_surface_get_stride(cairo_->surface);
}

std::uint32_t ImageFrame::pixel(int x, int y) const {
    // Rows are stepped in bytes and columns in pixels: at a stride of 400, pixel (3, 2) starts at
    // byte 812. Nothing checks the range, so x and y must lie inside the frame.
    return reinterpret_cast<const std::uint32_t*>(data() + static_cast<std::ptrdiff_t>(y) * stride())[x];
}

std::string ImageFrame::writePng(const std::string& path) const {
    cairo_surface_flush(cairo_->surface);
    cairo_status_t status = cairo_surface_write_to_png(cairo_->surface, path.c_str());
    if (status == CAIRO_STATUS_SUCCESS) return {};
    if (status == CAIRO_STATUS_WRITE_ERROR) return "cannot write '" + path + "'";
    return "cannot write '" + path + "': " + cairo_status_to_string(status);
}

cairo_surface_t* FrameAccess::surface(const ImageFrame& frame) {
    return frame.cairo_->surface;
}

cairo_t* FrameAccess::context(const ImageFrame& frame) {
    return frame.cairo_->cr;
}

}  // namespace zv::render
