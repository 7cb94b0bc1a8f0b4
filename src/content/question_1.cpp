#include "content/question_1.hpp"

namespace zv::content {

const std::vector<Element>& question1Elements() {
    static const drawing::Curve path{32.4, 42.45, 139.35, 22.7, 114.5, 169.1, 209.2, 100.75};
    static const stage::Point origin{15, 147};
    // R1: the body stands, moves along the path on frames 207 to 250, and stands again.
    static const MovingPoint body{{held(1, 206, 0.082),
                                   rising(207, 250, 206, 60, 0.082),
                                   held(251, kOnward, (250 - 206) / 60.0 + 0.082)},
                                  path,
                                  PointField::pt};

    static const std::vector<Element> elements = {
        // 1: the position vector, from the origin to the body.
        {{{84, 280}},
         {body},
         {VectorDrawing{.index = 1, .from = origin, .to = PointField::pt, .width = 8, .color = 0xFF0000,
                        .alpha = 1, .glow = false, .stacking = childrenMinus(1)}}},
        // 2: the body.
        {{{3, 280}},
         {body},
         {CircleDrawing{.index = 2, .centre = PointField::pt, .radius = 10, .color = 0xFF6600, .alpha = 1,
                        .stacking = childrenMinus(2)}}},
    };
    return elements;
}

}  // namespace zv::content
