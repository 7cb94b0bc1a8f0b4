/*
 * Turns text fields into Pango layouts, caches them, and measures, draws or finds the ink of their
 * lines. A field's text first gets its digit shapes and length limit, then becomes part of a cache
 * key with size, weight and wrap width; a miss builds the layout. Drawing and ink measurement
 * share one line placement, so both agree on where each line sits. The cache owns its layouts and
 * may drop them all on a miss, so a returned pointer is for immediate use.
 */
#include "render/text_layout.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/text_measurer.hpp"

namespace zv::render {
namespace {

// Beyond this many distinct texts the cache starts again; a page shows far fewer.
constexpr std::size_t kCacheLimit = 512;
constexpr double kLargestSize = 4000;

// Texts are laid out up to this many bytes (cut at a character), so that layout
// time and the cache's memory stay bounded whatever code puts in a field.
constexpr std::size_t kLongestText = 1 << 16;
// Pango wraps inside a word in time that grows with the square of the word's
// length (a word of 100,000 letters takes half a minute): wrapped text gets a
// zero-width space after this many characters without a break opportunity.
constexpr int kLongestUnbroken = 256;

std::string laidOutText(const std::string& text) {
    if (text.size() <= kLongestText) return text;
    // If the cut falls inside a character, it moves back to that character's first byte, dropping
    // the character whole: a two-byte letter starting at byte 65,535 ends the text at 65,535
    // bytes.
    std::size_t end = kLongestText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string withBreakOpportunities(const std::string& text) {
    // Bytes are never fewer than characters, so a short text needs no scan. Invalid UTF-8 is
    // returned untouched because the character stepping below requires valid input.
    if (text.size() <= kLongestUnbroken ||
        !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return text;
    auto length = static_cast<int>(text.size());
    auto chars = static_cast<int>(g_utf8_strlen(text.data(), length));
    // Pango describes the positions between characters, including the one after the last, hence
    // one more than the characters.
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
    pango_get_log_attrs(text.data(), length, -1, pango_language_from_string("fa"), attrs.data(),
                        chars + 1);
    std::string out;
    out.reserve(text.size() + text.size() / kLongestUnbroken * 3);
    int unbroken = 0;
    const char* p = text.data();
    for (int i = 0; i < chars; ++i) {
        const PangoLogAttr& a = attrs[static_cast<std::size_t>(i)];
        // The attribute tells of a break before character i. For 600 letters without any break,
        // spaces go in before characters 256 and 512; where that would split a cluster, the run
        // goes on to the next cluster boundary.
        if (a.is_line_break) {
            unbroken = 0;
        } else if (unbroken >= kLongestUnbroken && a.is_char_break) {
            out += "\u200B";
            unbroken = 0;
        }
        const char* next = g_utf8_next_char(p);
        out.append(p, next);
        p = next;
        ++unbroken;
    }
    return out;
}

double usableSize(const stage::TextField& f) {
    double s = f.format().size;
    // The negated test turns NaN into 0 as well; callers take 0 as nothing to lay out.
    if (!(s > 0)) return 0;
    return std::min(s, kLargestSize);
}

double wrapWidthOf(const stage::TextField& f) {
    if (!f.wordWrap()) return -1;
    double w = f.boxWidth();
    // -1 stands for no wrapping. The cap keeps the width within int once multiplied by
    // PANGO_SCALE: 1e6 * 1024 is below 2^31.
    return (w > 0 && std::isfinite(w)) ? std::min(w, 1e6) : -1;
}

}  // namespace

std::string drawnText(const stage::TextField& field) {
    if (field.format().digits != stage::DigitShapes::Persian) return field.text();
    std::string out;
    out.reserve(field.text().size() * 2);
    // Going byte by byte is sound in UTF-8, where the bytes of longer characters are all 0x80 or
    // above and cannot look like a digit. '7' becomes DB B7.
    for (char c : field.text()) {
        if (c >= '0' && c <= '9') {
            // U+06F0 + d is the two bytes DB B0+d in UTF-8.
            out += '\xDB';
            out += static_cast<char>(0xB0 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

TextLayouts::TextLayouts() {
    context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    // Unhinted metrics keep a layout the same at every scale it is drawn at.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
    pango_context_set_language(context_, pango_language_from_string("fa"));
    pango_context_set_base_dir(context_, PANGO_DIRECTION_WEAK_LTR);
}

TextLayouts::~TextLayouts() {
    for (auto& [key, layout] : cache_) g_object_unref(layout);
    g_object_unref(context_);
}

PangoLayout* TextLayouts::layoutFor(const stage::TextField& field) {
    // The key holds what shapes the layout. Colour and alignment are left out because they are
    // applied when drawing, so fields that differ only in those share a layout.
    Key key{laidOutText(drawnText(field)), usableSize(field), field.format().bold, wrapWidthOf(field)};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (cache_.size() >= kCacheLimit) {
        for (auto& [k, layout] : cache_) g_object_unref(layout);
        cache_.clear();
    }
    PangoLayout* layout = pango_layout_new(context_);
    PangoFontDescription* font = pango_font_description_from_string(kTextFontFamily);
    // An absolute size is in the context's units, not points, so font resolution does not scale
    // it.
    pango_font_description_set_absolute_size(font, key.size * PANGO_SCALE);
    pango_font_description_set_weight(font, key.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    // Each paragraph takes its direction from its first strong character; the context's weak
    // left-to-right base serves text that has none, such as digits alone.
    pango_layout_set_auto_dir(layout, TRUE);
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    if (key.wrapWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(key.wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    // The added spaces go only into the layout; the key keeps the text without them, so the next
    // lookup matches.
    std::string text = key.wrapWidth > 0 ? withBreakOpportunities(key.text) : key.text;
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    cache_.emplace(std::move(key), layout);
    return layout;
}

stage::Point TextLayouts::measure(const stage::TextField& field) {
    if (usableSize(field) <= 0) return {0, 0};
    PangoRectangle logical;
    pango_layout_get_extents(layoutFor(field), nullptr, &logical);
    double width = static_cast<double>(logical.width) / PANGO_SCALE;
    // Wrapped text keeps its box width and grows downwards.
    if (field.wordWrap() && wrapWidthOf(field) > 0) width = wrapWidthOf(field);
    return {width, static_cast<double>(logical.height) / PANGO_SCALE};
}

namespace {

// Each line of the layout with where draw puts it: its left edge and baseline.
// Lines are placed here rather than by Pango: Left is the paragraph's start edge
// (the right edge for right-to-left text), Right is always the right edge.
template <class Each>
void placeLines(PangoLayout* layout, stage::TextAlign align, double boxWidth, Each&& each) {
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        double width = static_cast<double>(logical.width) / PANGO_SCALE;
        bool rtl = line->resolved_dir == PANGO_DIRECTION_RTL;
        double x = 0;
        // In a box 200 wide, a line of 80 starts at 0 for Left, or 120 if right-to-left, at 60 for
        // Center and at 120 for Right. A line wider than the box gets a negative x when centred or
        // right-aligned.
        switch (align) {
            case stage::TextAlign::Left:
                x = rtl ? boxWidth - width : 0;
                break;
            case stage::TextAlign::Center:
                x = (boxWidth - width) / 2;
                break;
            case stage::TextAlign::Right:
                x = boxWidth - width;
                break;
        }
        // Takes off the line's own logical offset so that its logical left edge, not its origin,
        // lands on x.
        x -= static_cast<double>(logical.x) / PANGO_SCALE;
        double baseline = static_cast<double>(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
        each(line, x, baseline);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
}

}  // namespace

PangoLayout* TextLayouts::placed(const stage::TextField& field, double& boxWidth) {
    if (usableSize(field) <= 0 || field.text().empty()) return nullptr;
    PangoLayout* layout = layoutFor(field);
    // An auto-sized field is as wide as its measured text. That measurement looks up the same key
    // just cached, so it cannot clear the cache and the layout pointer stays good.
    boxWidth = field.autoSize() ? measure(field).x : field.boxWidth();
    return std::isfinite(boxWidth) ? layout : nullptr;
}

void TextLayouts::draw(cairo_t* cr, const stage::TextField& field) {
    double boxWidth = 0;
    PangoLayout* layout = placed(field, boxWidth);
    if (!layout) return;
    std::uint32_t rgb = field.textColor();
    cairo_save(cr);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    placeLines(layout, field.align(), boxWidth, [&](PangoLayoutLine* line, double x, double baseline) {
        cairo_move_to(cr, x, baseline);
        pango_cairo_show_layout_line(cr, line);
    });
    cairo_restore(cr);
}

stage::Rect TextLayouts::inkArea(const stage::TextField& field) {
    double boxWidth = 0;
    PangoLayout* layout = placed(field, boxWidth);
    if (!layout) return {};
    stage::Rect area;
    placeLines(layout, field.align(), boxWidth, [&](PangoLayoutLine* line, double x, double baseline) {
        PangoRectangle ink;
        pango_layout_line_get_extents(line, &ink, nullptr);
        // Lines without ink, such as blank ones, add nothing to the area.
        if (ink.width <= 0 || ink.height <= 0) return;
        // Ink extents are relative to the line's origin on the baseline, so ink above it has a
        // negative y.
        area = area.united(stage::Rect::of(x + static_cast<double>(ink.x) / PANGO_SCALE,
                                           baseline + static_cast<double>(ink.y) / PANGO_SCALE,
                                           static_cast<double>(ink.width) / PANGO_SCALE,
                                           static_cast<double>(ink.height) / PANGO_SCALE));
    });
    return area;
}

TextMeasurer::TextMeasurer() : layouts_(std::make_unique<TextLayouts>()) {}
TextMeasurer::~TextMeasurer() = default;

stage::Point TextMeasurer::measure(const stage::TextField& field) const {
    return layouts_->measure(field);
}

}  // namespace zv::render
