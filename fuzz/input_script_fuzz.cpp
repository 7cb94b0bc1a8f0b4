// The input is an input script's text, through its parser: either a script whose
// commands keep the rules (ticks from 1 on, in order, finite points, a named object
// or a .png file where one is needed) or one error line "FILE:LINE: what is wrong".

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/input_script.hpp"
#include "app/options.hpp"
#include "fuzz_support.hpp"

namespace {

using zv::app::ScriptCommand;
using zv::fuzz::finding;

void check(const zv::app::InputScript& script, const std::string& text) {
    long lastTick = 0;
    int lines = 1;
    for (char c : text) lines += c == '\n';
    for (const ScriptCommand& c : script.commands) {
        if (c.tick < 1 || c.tick > 100000000)
            finding("a tick outside 1..100000000: " + std::to_string(c.tick));
        if (c.tick < lastTick) finding("commands out of tick order");
        lastTick = c.tick;
        if (c.line < 1 || c.line > lines) finding("a command on line " + std::to_string(c.line));
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) finding("a point that is no finite number");
        using K = ScriptCommand::Kind;
        if ((c.kind == K::ClickName || c.kind == K::PointName || c.kind == K::Drag ||
             c.kind == K::Screenshot) &&
            c.name.empty())
            finding("a command with no name");
        if (c.kind == K::Screenshot && !zv::app::isPngName(c.name))
            finding("a screenshot not named .png");
    }
    if (script.lastTick() < 0) finding("a negative last tick");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parse = zv::app::parseScript(text, "fuzz.txt");
    if (parse.script) {
        if (!parse.error.empty()) finding("a script and an error both");
        check(*parse.script, text);
        return 0;
    }
    zv::fuzz::requireOneLine(parse.error, "the script's error");
    if (parse.error.rfind("fuzz.txt:", 0) != 0)
        finding("an error that does not begin with FILE: " + parse.error);
    return 0;
}
