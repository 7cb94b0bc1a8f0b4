/*
 * Describes one element: an arrow stretched between two points of the same path, and a number
 * worked out from the head's parameter. The number's drawing holds reciprocalInHundredths as a
 * function, so its value follows MyT as the head moves. The table is built on the first call and
 * shared afterwards.
 */
#include "content/question_5.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "drawing/text_drawings.hpp"

namespace zv::content {

double reciprocalInHundredths(double MyT) {
    const auto text = drawing::fixedDigitText(1 / MyT, 2);
    double value = std::numeric_limits<double>::quiet_NaN();  // draws nothing
    // When the text can't be parsed, from_chars leaves value as it is, so the NaN stays.
    if (text) std::from_chars(text->data(), text->data() + text->size(), value);
    // The sign comes from 1 / MyT, which counts on the text having no minus sign.
    return std::signbit(1 / MyT) ? -value : value;
}

const std::vector<Element>& question5Elements() {
    // No curve is drawn along the path.
    static const drawing::Curve path{32.15,  1266.3,  112.3,  1202.15,
                                     193.95, 1133.85, 286.45, 1060.55};
    // Equals the rising count's value on frame 1129, so the head comes to rest without a jump.
    static const double atEnd = (1129 - 993) / 136.0;  // 1
    // The tail first, so that MyT is the head's when the number reads it.
    static const MovingPoint tail{{held(994, 1302, 0.05)}, path, PointField::Pt};
    // Frames 1074 and 1075 both stand at 82/136.
    static const MovingPoint head{{held(994, 1020, atEnd), falling(1021, 1074, 1156, 136, 0),
                                   rising(1075, 1129, 993, 136, 0), held(1130, 1302, atEnd)},
                                  path,
                                  PointField::pt};

    // As the head draws back, 1 / MyT grows from 1 to 136/82, about 1.66, then returns to 1.
    static const std::vector<Element> elements = {
        {{{994, 1302}},
         {tail, head},
         {VectorDrawing{.index = 1,
                        .from = PointField::Pt,
                        .to = PointField::pt,
                        .width = 10,
                        .color = 0xFF0000},
          PersianNumberDrawing{.index = 2,  // 1 is the title card's
                               .value = reciprocalInHundredths,
                               .at = stage::Point{165, 1214},
                               .spacing = 8,
                               .alpha = 1,
                               .stacking = stackAt(-1),
                               .dotSymbol = "DigitSlash",
                               .showSign = true,
                               .tintColor = 0x00F0FF}}},
    };
    return elements;
}

}  // namespace zv::content
