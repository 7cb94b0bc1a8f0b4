/*
 * Turns authored drawing lists into typed graphics commands and plays such commands onto a
 * graphics object. Names, argument counts and ranges are checked while reading, and a failure is
 * raised on the JSON element concerned. The replay then makes one graphics call per command
 * without checks of its own. The two halves share only the command list, so a list read once can
 * be replayed any number of times.
 */
#include "book/vector_drawing.hpp"

#include <string>

namespace zv::book {
namespace {

// The index counts the command's name as element 0. A list too short to reach it has left the
// opacity out and gets 1: ["beginFill", colour] has size 2, so index 2 is absent.
double alphaAt(const JsonRef& command, std::size_t index) {
    if (command.size() <= index) return 1;
    double a = command.at(index).number();
    if (a < 0 || a > 1) command.at(index).fail("an opacity lies from 0 to 1");
    return a;
}

// Counts the values after the name. The subtraction is unsigned, so the list must hold at least
// its name; an empty one would wrap round to a huge count.
void expectArity(const JsonRef& command, const std::string& name, std::size_t least,
                 std::size_t most) {
    std::size_t args = command.size() - 1;
    if (args < least || args > most) {
        std::string want = least == most ? std::to_string(least)
                                         : std::to_string(least) + " to " + std::to_string(most);
        command.fail("'" + name + "' takes " + want + " values, found " + std::to_string(args));
    }
}

}  // namespace

std::vector<stage::GraphicsCommand> readDrawing(const JsonRef& commands) {
    commands.array();
    std::vector<stage::GraphicsCommand> out;
    // Commands keep their authored order, since a line starts from wherever the commands before it
    // ended and takes the style they set.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        JsonRef c = commands.at(i);
        c.array();
        // This has to come before the name is read and before the arity check, which both need a
        // first element.
        if (c.size() == 0) c.fail("an empty drawing command");
        std::string name = c.at(0).string();
        // Since the name is element 0, n(1) is the first value of the command.
        auto n = [&](std::size_t k) { return c.at(k).number(); };
        if (name == "lineStyle") {
            expectArity(c, name, 2, 3);
            double width = n(1);
            if (width < 0) c.at(1).fail("a line width is not negative");
            out.push_back(stage::cmd::LineStyle{width, c.at(2).color(), alphaAt(c, 3)});
        } else if (name == "noLine") {
            expectArity(c, name, 0, 0);
            out.push_back(stage::cmd::NoLine{});
        } else if (name == "beginFill") {
            expectArity(c, name, 1, 2);
            out.push_back(stage::cmd::BeginFill{c.at(1).color(), alphaAt(c, 2)});
        } else if (name == "endFill") {
            expectArity(c, name, 0, 0);
            out.push_back(stage::cmd::EndFill{});
        } else if (name == "moveTo") {
            expectArity(c, name, 2, 2);
            out.push_back(stage::cmd::MoveTo{n(1), n(2)});
        } else if (name == "lineTo") {
            expectArity(c, name, 2, 2);
            out.push_back(stage::cmd::LineTo{n(1), n(2)});
        } else if (name == "cubicTo") {
            expectArity(c, name, 6, 6);
            out.push_back(stage::cmd::CubicTo{n(1), n(2), n(3), n(4), n(5), n(6)});
        } else if (name == "circle") {
            expectArity(c, name, 3, 3);
            if (n(3) < 0) c.at(3).fail("a radius is not negative");
            out.push_back(stage::cmd::Circle{n(1), n(2), n(3)});
        } else if (name == "rect" || name == "roundRect") {
            // Both names give one command type: ["rect", 1, 2, 30, 40] becomes a RoundRect with
            // corner sizes 0 and 0, so the replay needs no branch for a plain rectangle.
            bool round = name == "roundRect";
            expectArity(c, name, round ? 6 : 4, round ? 6 : 4);
            if (n(3) < 0 || n(4) < 0) c.fail("a rectangle's width and height are not negative");
            out.push_back(
                stage::cmd::RoundRect{n(1), n(2), n(3), n(4), round ? n(5) : 0, round ? n(6) : 0});
        } else if (name == "poly") {
            // The number of values varies, so expectArity does not fit: two points need 4 values,
            // and an odd count would leave an x without its y.
            std::size_t args = c.size() - 1;
            if (args < 4 || args % 2 != 0)
                c.fail("'poly' takes pairs of values, at least two points");
            out.push_back(stage::cmd::MoveTo{n(1), n(2)});
            // Each later point starts at an odd index. With three points the size is 7, so k takes
            // 3 and 5 and stops. No line back to the first point is added.
            for (std::size_t k = 3; k + 1 < c.size(); k += 2)
                out.push_back(stage::cmd::LineTo{n(k), n(k + 1)});
        } else {
            c.at(0).fail("unknown drawing command '" + name +
                         "' (known: lineStyle, noLine, beginFill, endFill, moveTo, lineTo, "
                         "cubicTo, circle, rect, "
                         "roundRect, poly)");
        }
    }
    return out;
}

// Adds to whatever the graphics already hold; nothing is cleared first.
void replayDrawing(stage::Graphics& g, const std::vector<stage::GraphicsCommand>& commands) {
    for (const auto& command : commands) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                // The chain has no final else: a command type without a branch here still compiles
                // and is silently passed over, so a new type needs its own branch.
                if constexpr (std::is_same_v<T, stage::cmd::LineStyle>)
                    g.lineStyle(c.width, c.color, c.alpha);
                else if constexpr (std::is_same_v<T, stage::cmd::NoLine>)
                    g.noLine();
                else if constexpr (std::is_same_v<T, stage::cmd::MoveTo>)
                    g.moveTo(c.x, c.y);
                else if constexpr (std::is_same_v<T, stage::cmd::LineTo>)
                    g.lineTo(c.x, c.y);
                else if constexpr (std::is_same_v<T, stage::cmd::CubicTo>)
                    g.cubicCurveTo(c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y);
                else if constexpr (std::is_same_v<T, stage::cmd::BeginFill>)
                    g.beginFill(c.color, c.alpha);
                else if constexpr (std::is_same_v<T, stage::cmd::EndFill>)
                    g.endFill();
                else if constexpr (std::is_same_v<T, stage::cmd::Circle>)
                    g.drawCircle(c.x, c.y, c.radius);
                else if constexpr (std::is_same_v<T, stage::cmd::RoundRect>)
                    g.drawRoundRect(c.x, c.y, c.width, c.height, c.ellipseWidth, c.ellipseHeight);
            },
            command);
    }
}

}  // namespace zv::book
