#pragma once
// Timed input for a run: one command a line, `at TICK COMMAND`, where COMMAND is
//   click NAME        the centre of the topmost visible object of that name
//   click X Y         a point in window pixels
//   point NAME|X Y    the pointer moved there, without a press (pointer-over)
//   drag NAME DX DY   a press at the centre of that object, the pointer moved to DX, DY
//                     window pixels away in kDragSteps ticks, a release there the tick after
//   key left|right|up|down
//   screenshot FILE   the frame shown at that moment, as PNG (FILE ends in .png)
//   quit
// A # at the start of a line or after a blank begins a comment to the line's end;
// blank lines are ignored. Ticks count from 1, the first display tick; a tick's
// commands run just before it. A script is plain text: no NUL bytes, no byte-order
// mark, a regular file.

#include <optional>
#include <string>
#include <vector>

namespace zv::app {

// The ticks after a drag's press that move the pointer; its release comes one later.
inline constexpr long kDragSteps = 4;

struct ScriptCommand {
    enum class Kind { ClickName, ClickPoint, PointName, PointPoint, Drag, Key, Screenshot, Quit };
    Kind kind = Kind::Quit;
    long tick = 1;
    std::string name;  // the object, or the screenshot's file
    double x = 0, y = 0;  // a click's point, or how far a drag goes
    int keyCode = 0;
    int line = 0;  // in the script file, for messages

    // The last tick on which the command sends input: a drag's release.
    long lastTick() const { return kind == Kind::Drag ? tick + kDragSteps + 1 : tick; }
};

struct InputScript {
    std::string file;                     // as named on the command line
    std::vector<ScriptCommand> commands;  // by tick; file order within a tick

    long lastTick() const;
    // "FILE:LINE: " for messages about a command.
    std::string where(const ScriptCommand& c) const;
};

struct ScriptParse {
    std::optional<InputScript> script;
    std::string error;  // "FILE:LINE: what is wrong" when there is no script
};

ScriptParse parseScript(const std::string& text, const std::string& file);
ScriptParse loadScript(const std::string& path);

}  // namespace zv::app
