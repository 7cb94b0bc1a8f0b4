#include "content/question_3.hpp"

namespace zv::content {

namespace {
constexpr std::uint32_t kBody = 0xFF6600;
constexpr std::uint32_t kCurve = 0x00FFFF;
constexpr std::uint32_t kLitCurve = 0x00F0FF;  // curves 1, 5 and 6
}  // namespace

const std::vector<Element>& question3Elements() {
    // The first body's path; no curve is drawn along it.
    static const drawing::Curve path1{42.15, 538.1, 167.35, 463.55, 203.2, 681.1, 291.35, 544.55};
    static const drawing::Curve curve2{428, 601, 607.2, 501.85, 624.1, 736.05, 785, 601};
    // Curve 2 with its inner points brought down to y = 601.
    static const drawing::Curve segment{428, 601, 607.2, 601, 624.1, 601, 785, 601};
    static const drawing::Curve loop{700.45, 596.6, 339.7, 783.5, 497.8, 362.65, 701.5, 596.45};
    static const stage::Point from{462.8, 605}, to{774.8, 633};

    // Stops 80 frames on with D = 102, at about 0.854: short of the path's end.
    static const MovingPoint body1{{held(3, 69, 0.07), rising(70, 149, 70, 102, 0.07),
                                    held(150, 1165, (150 - 70) / 102.0 + 0.07)},
                                   path1};
    static const MovingPoint body2{
        {rising(281, 395, 280, 115, 0), held(396, 420, (395 - 280) / 115.0)}, curve2};
    static const MovingPoint body3{
        {rising(481, 520, 480, 40, 0), held(521, 560, (520 - 480) / 40.0)}, segment};
    static const MovingPoint body4{
        {held(581, 700, 0), rising(701, 800, 700, 100, 0), held(801, 824, 1)}, loop};

    static const std::vector<Element> elements = {
        // 1: the first body travels part of its path.
        {{{3, 1165}},
         {body1},
         {CircleDrawing{
             .index = 1, .centre = PointField::pt, .radius = 15, .color = kBody, .alpha = 1}}},
        // 2: the stretch it travelled, lit after three blinks.
        {{{161, 165}, {171, 175}, {181, 185}, {191, 1165}},
         {},
         {CurveDrawing{.index = 1,
                       .curve = {69.05, 526.15, 159.5, 499.05, 188, 614.05, 255.35, 586.05},
                       .width = 10,
                       .color = kLitCurve}}},
        // 3: a curve ...
        {{{266, 430}},
         {},
         {CurveDrawing{.index = 2, .curve = curve2, .width = 10, .color = kCurve}}},
        // 4: ... and a body that rides it to its end.
        {{{281, 420}},
         {body2},
         {CircleDrawing{.index = 2,
                        .centre = PointField::pt,
                        .radius = 20,
                        .color = kBody,
                        .alpha = 1,
                        .stacking = stackAt(2)}}},
        // 5: the same curve straightens into a segment.
        {{{431, 560}},
         {},
         {BlendedCurveDrawing{.at1 = {.index = 3, .curve = curve2, .width = 10, .color = kCurve},
                              .at0 = segment,
                              .blend = {falling(431, 470, 470, 40, 0), held(471, 560, 0)}}}},
        // 6: a body rides the segment, at the cubic's pace in its parameter.
        {{{481, 560}},
         {body3},
         {CircleDrawing{
             .index = 3, .centre = PointField::pt, .radius = 20, .color = kBody, .alpha = 1}}},
        // 7: a closed loop ...
        {{{601, 824}}, {}, {CurveDrawing{.index = 4, .curve = loop, .width = 10, .color = kCurve}}},
        // 8: ... whose body waits at its start from before the loop shows, then goes round once.
        {{{581, 824}},
         {body4},
         {CircleDrawing{
             .index = 4, .centre = PointField::pt, .radius = 20, .color = kBody, .alpha = 1}}},
        // 9: a path between two fixed points ...
        {{{851, 1165}},
         {},
         {CurveDrawing{.index = 5,
                       .curve = {440.6, 620.8, 604.45, 494.3, 627.4, 757.05, 795.15, 619.95},
                       .width = 10,
                       .color = kLitCurve,
                       .glowColor = 0xFFFFFF,
                       .glowStrength = 0,
                       .alpha = 1}}},
        // 10, 11: ... the two points ...
        {{{851, 1165}},
         {},
         {CircleDrawing{.index = 5, .centre = from, .radius = 13, .color = kBody, .alpha = 1}}},
        {{{851, 1165}},
         {},
         {CircleDrawing{.index = 6, .centre = to, .radius = 13, .color = kBody, .alpha = 1}}},
        // 12: ... the stretch between them, lit after three blinks ...
        {{{871, 875}, {881, 885}, {891, 895}, {901, 1165}},
         {},
         {CurveDrawing{.index = 6,
                       .curve = {462.8, 605, 596.2, 516.3, 642.9, 739.1, 774.8, 633},
                       .width = 15,
                       .color = kLitCurve,
                       .glowColor = kLitCurve,
                       .glowStrength = 0,
                       .alpha = 1}}},
        // 13: ... and the displacement vector that joins them, blinking off twice.
        {{{998, 1115}, {1121, 1125}, {1131, 1165}},
         {},
         {VectorDrawing{.index = 1,
                        .from = from,
                        .to = to,
                        .width = 13,
                        .color = 0xFF0000,
                        .alpha = 1,
                        .glow = false,
                        .stacking = childrenMinus(1)}}},
    };
    return elements;
}

}  // namespace zv::content
