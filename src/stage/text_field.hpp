#pragma once
// A text field: its text, colour, size and boldness, an authored box or automatic
// sizing from its left edge. Text fields never take pointer hits.

#include <cstdint>
#include <string>

#include "stage/display_object.hpp"

namespace zv::stage {

// The shapes that the digits 0-9 of a field's text are drawn in. The text itself
// keeps ASCII digits, so that code writes and reads numbers as it always does.
enum class DigitShapes { Latin, Persian };

struct TextFormat {
    double size = 12;
    bool bold = false;
    DigitShapes digits = DigitShapes::Latin;

    bool operator==(const TextFormat&) const = default;
};

enum class TextAlign { Left, Center, Right };

class TextField;

// Measures a field's text as it will be drawn. The stage is given one, as it has
// its scheduler, and the tree under its root measures with it.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual Point measure(const TextField& field) const = 0;
};

// The rough size of a field's text where no measurer is given: 0.55 of its size a
// character, 1.3 a line.
Point estimateTextSize(const TextField& field);

class TextField : public DisplayObject {
public:
    TextField() { setMouseEnabled(false); }
    ObjectKind kind() const override { return ObjectKind::Text; }

    const std::string& text() const { return text_; }
    void setText(std::string t) { update(text_, std::move(t)); }

    std::uint32_t textColor() const { return textColor_; }
    void setTextColor(std::uint32_t rgb) { update(textColor_, rgb); }

    const TextFormat& format() const { return format_; }
    void setFormat(const TextFormat& f) { update(format_, f); }

    TextAlign align() const { return align_; }
    void setAlign(TextAlign a) { update(align_, a); }

    // Automatic sizing keeps the left edge and fits the box to the text.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on) { update(autoSize_, on); }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on) { update(wordWrap_, on); }

    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setBox(double w, double h) {
        update(boxWidth_, w);
        update(boxHeight_, h);
    }

    // With automatic sizing, the size that the measurer of the stage the field is
    // on gives its text; off any stage, or on a stage given no measurer, a rough
    // estimate (estimateTextSize).
    Rect localBounds() const override;

private:
    std::string text_;
    std::uint32_t textColor_ = 0x000000;
    TextFormat format_;
    TextAlign align_ = TextAlign::Left;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    double boxWidth_ = 100, boxHeight_ = 20;
};

}  // namespace zv::stage
