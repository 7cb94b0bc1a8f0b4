#include "render/image_frame.hpp"

#include <algorithm>

namespace zv::render {

ImageFrame::ImageFrame(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {}

ImageFrame::~ImageFrame() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool ImageFrame::ok() const {
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
           cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

std::string ImageFrame::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status == CAIRO_STATUS_SUCCESS) return {};
    if (status == CAIRO_STATUS_WRITE_ERROR) return "cannot write '" + path + "'";
    return "cannot write '" + path + "': " + cairo_status_to_string(status);
}

}  // namespace zv::render
