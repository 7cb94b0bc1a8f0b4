#pragma once
// Text fields laid out and drawn with Pango: Persian shaped through HarfBuzz in
// Noto Sans Arabic, right-to-left paragraphs where the first strong character is
// right-to-left. Layouts are in stage units and do not depend on the scale they
// are drawn at, so measured bounds match what is drawn.

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "stage/geometry.hpp"
#include "stage/text_field.hpp"

namespace zv::render {

inline constexpr const char* kTextFontFamily = "Noto Sans Arabic, Noto Sans";

class TextLayouts {
  public:
    TextLayouts();
    ~TextLayouts();
    TextLayouts(const TextLayouts&) = delete;
    TextLayouts& operator=(const TextLayouts&) = delete;

    // The size of the field's text as drawn, in its own units.
    stage::Point measure(const stage::TextField& field);

    // Draws the field's text in its box (or its measured box with automatic
    // sizing), top-left at the user-space origin.
    void draw(cairo_t* cr, const stage::TextField& field);

    // Where drawing the field inks, in its own units: each line's ink where draw
    // places it; empty when it draws nothing.
    stage::Rect inkArea(const stage::TextField& field);

  private:
    struct Key {
        std::string text;
        double size;
        bool bold;
        double wrapWidth;  // negative: no wrapping
        bool operator<(const Key& o) const {
            return std::tie(size, bold, wrapWidth, text) <
                   std::tie(o.size, o.bold, o.wrapWidth, o.text);
        }
    };
    PangoLayout* layoutFor(const stage::TextField& field);
    // The field's layout and the width its lines are placed in; null when it draws
    // nothing.
    PangoLayout* placed(const stage::TextField& field, double& boxWidth);
    PangoContext* context_ = nullptr;
    std::map<Key, PangoLayout*> cache_;
};

// The field's text as it is drawn and measured: with Persian digit shapes, 0-9
// become U+06F0..U+06F9.
std::string drawnText(const stage::TextField& field);

}  // namespace zv::render
