#include "content/question_4.hpp"

namespace zv::content {

const std::vector<Element>& question4Elements() {
    // The curve of question 3's second scene, 340 to the left and 250 down.
    static const drawing::Curve path{88, 851, 267.2, 751.85, 284.1, 986.05, 445, 851};
    static const MovingPoint body{
        {rising(281, 370, 280, 90, 0), held(371, 602, (370 - 280) / 90.0)}, path};

    static const std::vector<Element> elements = {
        // 1: the curve, shown alone first.
        {{{233, 602}},
         {},
         {CurveDrawing{.index = 1, .curve = path, .width = 10, .color = 0x00FFFF}}},
        // 2: the body travels it and rests at its end.
        {{{281, 602}},
         {body},
         {CircleDrawing{.index = 1,
                        .centre = PointField::pt,
                        .radius = 20,
                        .color = 0xFF6600,
                        .alpha = 1,
                        .stacking = stackAt(2)}}},
    };
    return elements;
}

}  // namespace zv::content
