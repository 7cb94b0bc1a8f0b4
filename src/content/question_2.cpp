#include "content/question_2.hpp"

namespace zv::content {

const std::vector<Element>& question2Elements() {
    static const drawing::Curve path{29.2, 336.25, 165.55, 204, 238.35, 372.55, 320.05, 206.5};
    static const stage::Point tail{49.95, 319.8};  // next to the body's starting point
    // R2: the body stands, moves along the path on frames 151 to 273, and stands again.
    static const MovingPoint body{{held(1, 150, 0.05),
                                   rising(151, 273, 150, 133, 0.05),
                                   held(274, kOnward, (273 - 150) / 133.0 + 0.05)},
                                  path,
                                  PointField::pt};

    static const std::vector<Element> elements = {
        // 1: the body.
        {{{3, 299}},
         {body},
         {CircleDrawing{.index = 1, .centre = PointField::pt, .radius = 15, .color = 0xFF6600, .alpha = 1,
                        .stacking = childrenMinus(2)}}},
        // 2: the displacement vector, from next to the start to the body.
        {{{191, 299}},
         {body},
         {VectorDrawing{.index = 1, .from = tail, .to = PointField::pt, .width = 7, .color = 0xFF0000,
                        .alpha = 1, .glow = false, .stacking = childrenMinus(1)}}},
    };
    return elements;
}

}  // namespace zv::content
