#pragma once
// Text measured as the renderer draws it: laid out with Pango (text_layout.hpp).
// The book gives one to its stage before anything measures text; a renderer that
// draws that stage draws its texts from the same layouts, so that a text's bounds
// are what is drawn and a new text is laid out once.

#include <memory>

#include "stage/text_field.hpp"

namespace zv::render {

class TextLayouts;

class TextMeasurer final : public stage::TextMeasurer {
  public:
    TextMeasurer();
    ~TextMeasurer() override;
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;

    stage::Point measure(const stage::TextField& field) const override;

    // The layouts it measures with, which the renderer draws with.
    TextLayouts& layouts() const { return *layouts_; }

  private:
    std::unique_ptr<TextLayouts> layouts_;
};

}  // namespace zv::render
