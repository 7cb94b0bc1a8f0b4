/*
 * Turns the text of an input script into commands ordered by tick, or into one message that says
 * where and why it failed. loadScript refuses files that are not regular, reads the rest up to a
 * size cap and hands the text to parseScript. That checks the encoding, then strips each line of
 * its comment and passes it to parseLine. The first bad line ends the parse, so a caller gets a
 * whole script or none of it.
 */
#include "app/input_script.hpp"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/options.hpp"
#include "stage/key_codes.hpp"

namespace zv::app {
namespace {

// A script is a short list of commands; anything this long is not one.
constexpr std::size_t kLargestScript = 4 * 1024 * 1024;
// The cap also keeps tick sums small: a drag at the last tick ends at 100000005, which fits even a
// 32-bit long.
constexpr long kLastTick = 100000000;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole word must be a number, so "12px" and "+5" are refused while "-5" and "1e3" pass.
// from_chars also reads "inf" and "nan", hence the isfinite test.
std::optional<double> number(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Words `first` and `first + 1` as the command's x and y; false when either is no number.
bool readPair(const std::vector<std::string>& w, std::size_t first, ScriptCommand& c) {
    // The words are indexed unchecked, so callers test the argument count first. The command
    // changes only when both words are numbers.
    auto x = number(w[first]), y = number(w[first + 1]);
    if (!x || !y) return false;
    c.x = *x;
    c.y = *y;
    return true;
}

std::optional<long> tickOf(const std::string& s) {
    long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A value too large for long arrives here as an error code; "5.5" stops at the dot and fails
    // the end test.
    if (ec != std::errc{} || end != s.data() + s.size() || v < 1 || v > kLastTick)
        return std::nullopt;
    return v;
}

// What separates words: the blanks that `words` splits at, so that a stray carriage
// return (a line ending in "\r\r\n") is no part of a file name.
constexpr const char* kBlanks = " \t\r\v\f";

// The text after the first `n` words, trimmed.
std::string restAfter(const std::string& line, int n) {
    // Each pass skips blanks, then one word. For "at 5 screenshot my shot.png " and n = 3, i stops
    // at the blank after "screenshot" and the result is "my shot.png", inner blank kept. A line
    // that ends with its nth word gives an empty string.
    std::size_t i = 0;
    for (int k = 0; k < n; ++k) {
        i = line.find_first_not_of(kBlanks, i);
        i = line.find_first_of(kBlanks, i);
        if (i == std::string::npos) return {};
    }
    std::size_t b = line.find_first_not_of(kBlanks, i);
    std::size_t e = line.find_last_not_of(kBlanks);
    return b == std::string::npos ? std::string{} : line.substr(b, e - b + 1);
}

bool holdsControlCharacter(const std::string& s) {
    // Without the unsigned cast, the bytes of UTF-8 letters would be negative where char is
    // signed, and names in Persian, say, would count as control characters.
    return std::any_of(s.begin(), s.end(), [](char ch) {
        auto u = static_cast<unsigned char>(ch);
        return (u < 0x20 && u != '\t') || u == 0x7F;
    });
}

// The line without its comment: a # at its start or after a blank begins one; a #
// inside a word ("shot#2.png") is kept.
std::string withoutComment(const std::string& line) {
    // A "#" after a blank cuts the line even within a screenshot's file name: "my #2.png" leaves
    // "my ".
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

// Why the file cannot be a script; empty for a regular file.
std::string fileProblem(const std::string& path) {
    using std::filesystem::file_type;
    // The kind is checked before loadScript opens the path, because opening a FIFO for reading can
    // block until a writer comes. status follows symbolic links, so a link to a regular file
    // passes.
    std::error_code ec;
    switch (std::filesystem::status(path, ec).type()) {
        case file_type::none:
            return "cannot read the script: " + ec.message();
        case file_type::regular:
            return {};
        case file_type::not_found:
            return "no such script file";
        case file_type::directory:
            return "is a folder; a script is a text file";
        case file_type::fifo:
            return "is a pipe (FIFO); a script is a regular text file";
        case file_type::character:
        case file_type::block:
            return "is a device; a script is a regular text file";
        case file_type::socket:
            return "is a socket; a script is a regular text file";
        default:
            return "is not a regular file; a script is a text file";
    }
}

// What makes the text no script at all, as "LINE: what is wrong"; empty when none.
std::string encodingProblem(const std::string& text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        return "1: the script begins with a byte-order mark; save it as UTF-8 without one";
    // Tested before the NUL search: plain Latin text in UTF-16 is full of NUL bytes and would get
    // the less helpful message.
    if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0)
        return "1: the script is UTF-16 text; save it as UTF-8";
    if (auto nul = text.find('\0'); nul != std::string::npos) {
        auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n') + 1;
        return std::to_string(line) + ": a NUL byte; a script is plain text";
    }
    return {};
}

// The command of one line, or the reason it is not one.
std::optional<ScriptCommand> parseLine(const std::string& line, std::string& error) {
    auto w = words(line);
    if (w.size() < 3 || w[0] != "at") {
        error = "expected 'at TICK COMMAND'";
        return std::nullopt;
    }
    ScriptCommand c;
    auto tick = tickOf(w[1]);
    if (!tick) {
        error = "'" + w[1] + "' is not a tick (a whole number from 1)";
        return std::nullopt;
    }
    c.tick = *tick;
    const std::string& verb = w[2];
    // The size test above keeps this subtraction from wrapping. "at 5 click 10 20" has five words,
    // so args is 2.
    std::size_t args = w.size() - 3;
    if (verb == "click" || verb == "point") {
        const bool click = verb == "click";
        // A single argument is taken as a name even when it is a number: "click 10" aims at an
        // object named "10".
        if (args == 1) {
            c.kind = click ? ScriptCommand::Kind::ClickName : ScriptCommand::Kind::PointName;
            c.name = w[3];
            return c;
        }
        if (args != 2 || !readPair(w, 3, c)) {
            error = verb + " takes an object's name, or X and Y in window pixels";
            return std::nullopt;
        }
        c.kind = click ? ScriptCommand::Kind::ClickPoint : ScriptCommand::Kind::PointPoint;
        return c;
    }
    if (verb == "drag") {
        // The count is tested first, so that readPair finds words 4 and 5. DX and DY may be
        // negative.
        if (args != 3 || !readPair(w, 4, c)) {
            error = "drag takes an object's name, then DX and DY in window pixels";
            return std::nullopt;
        }
        c.kind = ScriptCommand::Kind::Drag;
        c.name = w[3];
        return c;
    }
    if (verb == "key") {
        static const std::pair<const char*, int> keys[] = {{"left", stage::keys::Left},
                                                           {"right", stage::keys::Right},
                                                           {"up", stage::keys::Up},
                                                           {"down", stage::keys::Down}};
        if (args == 1)
            for (auto [name, code] : keys)
                if (w[3] == name) {
                    c.kind = ScriptCommand::Kind::Key;
                    c.keyCode = code;
                    return c;
                }
        error = "key takes one of left, right, up, down";
        return std::nullopt;
    }
    if (verb == "screenshot") {
        // Taken from the line and not from the words, so that a file name may hold blanks.
        c.name = restAfter(line, 3);
        if (c.name.empty()) {
            error = "screenshot takes a file name";
            return std::nullopt;
        }
        // Such a name would break the one-line message that names it, and the file's name.
        if (holdsControlCharacter(c.name)) {
            error = "screenshot: the file name holds a control character";
            return std::nullopt;
        }
        if (!isPngName(c.name)) {
            error = "screenshot: '" + c.name + "' does not end in .png (screenshots are PNG)";
            return std::nullopt;
        }
        c.kind = ScriptCommand::Kind::Screenshot;
        return c;
    }
    if (verb == "quit") {
        if (args != 0) {
            error = "quit takes nothing after it";
            return std::nullopt;
        }
        c.kind = ScriptCommand::Kind::Quit;
        return c;
    }
    error = "unknown command '" + verb + "' (click, point, drag, key, screenshot or quit)";
    return std::nullopt;
}

}  // namespace

// Looks at all commands, since the last in order need not end last: a drag at tick 10 releases at
// 15, after a quit at 12. An empty script gives 0.
long InputScript::lastTick() const {
    long last = 0;
    for (const auto& c : commands) last = std::max(last, c.lastTick());
    return last;
}

std::string InputScript::where(const ScriptCommand& c) const {
    return file + ":" + std::to_string(c.line) + ": ";
}

ScriptParse parseScript(const std::string& text, const std::string& file) {
    ScriptParse out;
    if (std::string problem = encodingProblem(text); !problem.empty()) {
        out.error = file + ":" + problem;
        return out;
    }
    InputScript script;
    script.file = file;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so that messages name the line an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = withoutComment(line);
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::string error;
        auto c = parseLine(line, error);
        if (!c) {
            out.error = file + ":" + std::to_string(number) + ": " + error;
            return out;
        }
        c->line = number;
        script.commands.push_back(std::move(*c));
    }
    std::stable_sort(
        script.commands.begin(), script.commands.end(),
        [](const ScriptCommand& a, const ScriptCommand& b) { return a.tick < b.tick; });
    out.script = std::move(script);
    return out;
}

ScriptParse loadScript(const std::string& path) {
    if (std::string problem = fileProblem(path); !problem.empty())
        return ScriptParse{std::nullopt, path + ": " + problem};
    // Cleared so that an old error from elsewhere is not reported as the reason the open failed.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ScriptParse{std::nullopt, path + ": cannot read the script" +
                                             (errno ? std::string(": ") + std::strerror(errno) : "")};
    std::string text;
    char buffer[65536];
    // The last, short read fails but still delivers bytes, so gcount decides. A file of 70000
    // bytes gives 65536, then 4464 from a failed read, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kLargestScript)
            return ScriptParse{std::nullopt, path + ": the script is too large"};
    }
    // Reaching the end sets only the eof and fail bits; bad means a real read error, and the text
    // would be cut short.
    if (in.bad()) return ScriptParse{std::nullopt, path + ": cannot read the script"};
    return parseScript(text, path);
}

}  // namespace zv::app
