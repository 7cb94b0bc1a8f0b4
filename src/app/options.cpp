/*
 * Turns the command line into Options, or into an exit code with the text to print. CLI11 splits
 * the arguments and stores the values as plain text; the checks on their form, range and
 * combination are made here afterwards, so that the messages are the book's own. When CLI11
 * refuses the line, unreadable walks the arguments again to find what to say. The first fault
 * found ends the parse, and the caller must look at exitCode before it uses the options.
 */
#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace zv::app {
namespace {

// The limit for one side of a screen or window size, in pixels; parsePixelSize enforces it and the
// error message quotes it.
constexpr int kLargestSide = 16384;
// Far beyond any page or run, and small enough to print in a message.
constexpr long kLargestCount = 100000000;

// Takes the text only if all of it is a number that fits long: "", "+5" and "5 " give nothing.
// "-5" passes, so callers check the range.
std::optional<long> wholeNumber(std::string_view s) {
    long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// A count given as text; empty with `error` set when it is no number in [low, kLargestCount].
std::optional<long> countOption(const std::string& option, const std::string& text, long low,
                                std::string& error) {
    // Does not use wholeNumber, which cannot tell a number too big from no number. On overflow
    // from_chars still moves past all the digits, so "99999999999999999999" counts as whole and is
    // reported as out of range, while "12a" stops at the "a" and is reported as no whole number.
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    bool whole = !text.empty() && end == text.data() + text.size();
    if (whole && ec == std::errc{} && v >= low && v <= kLargestCount) return v;
    if (whole && (ec == std::errc::result_out_of_range || ec == std::errc{}))
        error = option + ": " + text + " is out of range (" + std::to_string(low) + " to " +
                std::to_string(kLargestCount) + ")";
    else
        error = option + ": '" + text + "' is not a whole number";
    return std::nullopt;
}

std::optional<PixelSize> pixelSizeOption(const std::string& option, const std::string& text,
                                         std::string& error) {
    // parsePixelSize only says yes or no; the second look picks the message. "0x600" has the right
    // shape and is told the limits, "800" is told the form.
    if (auto size = parsePixelSize(text)) return size;
    auto x = text.find('x');
    bool shaped = x != std::string::npos &&
                  wholeNumber(std::string_view(text).substr(0, x)).has_value() &&
                  wholeNumber(std::string_view(text).substr(x + 1)).has_value();
    if (shaped)
        error = option + ": '" + text + "': each side is from 1 to " +
                std::to_string(kLargestSide) + " pixels";
    else
        error = option + ": '" + text + "' is not WIDTHxHEIGHT in whole pixels";
    return std::nullopt;
}

std::string sizeText(PixelSize s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// What the parser could not take, in the book's own words: the first argument that
// is no option, an option the book does not have, a value that is missing, an
// option given twice or a flag given a value. The parser's wording is written for
// programmers and names its own terms, so none of it reaches the user.
std::string unreadable(int argc, const char* const* argv, const std::vector<std::string>& valueOptions,
                       const std::vector<std::string>& flags) {
    auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const std::string help = " (zorvelan --help lists the options)";
    std::vector<std::string> given;
    // Runs only after the parser has refused the line, and returns at the first fault it meets
    // from the left.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            // What follows "--" cannot be an option, so the next argument is the one to name; a
            // "--" at the very end is passed over.
            if (i + 1 < argc) return "'" + std::string(argv[i + 1]) + "' is not an option" + help;
            continue;
        }
        if (arg.size() < 2 || arg[0] != '-') return "'" + arg + "' is not an option" + help;
        const auto equals = arg.find('=');
        // Without an "=", equals is npos and substr gives the whole argument.
        const std::string name = arg.substr(0, equals);
        if (has(valueOptions, name)) {
            if (equals == std::string::npos && i + 1 == argc) return name + " needs a value";
            // In "--ticks=" the "=" is the last character, at index 7 of 8.
            if (equals == arg.size() - 1) return name + ": the value is empty";
            // Steps over the value in "--ticks 50"; otherwise the next round would report "50" as
            // not an option.
            if (equals == std::string::npos) ++i;
            if (has(given, name)) return name + " is given twice; give it once";
            given.push_back(name);
        } else if (has(flags, name)) {
            if (equals != std::string::npos) return name + " takes no value";
        } else {
            return "there is no option '" + name + "'" + help;
        }
    }
    // Reached when the walk finds nothing wrong that it knows of, so that a refused line still
    // gets a message.
    return "the command line cannot be read" + help;
}

}  // namespace

std::optional<PixelSize> parsePixelSize(const std::string& text) {
    // Splits at the first "x": "800x600" gives "800" and "600", while "800x600x2" leaves "600x2",
    // which is no number. A capital "X" does not separate.
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = wholeNumber(std::string_view(text).substr(0, x));
    auto h = wholeNumber(std::string_view(text).substr(x + 1));
    // The range is tested on the long values, so the casts to int below lose nothing.
    if (!w || !h || *w < 1 || *h < 1 || *w > kLargestSide || *h > kLargestSide) return std::nullopt;
    return PixelSize{static_cast<int>(*w), static_cast<int>(*h)};
}

bool isPngName(const std::string& file) {
    // Without this test a shorter name would make size() - 4 wrap round, and substr would throw.
    if (file.size() < 4) return false;
    std::string tail = file.substr(file.size() - 4);
    // The lambda takes unsigned char because tolower is undefined for negative values, which the
    // bytes of non-ASCII names can be.
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".png";
}

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine out;
    Options& o = out.options;
    CLI::App cli{"Zorvelan: worked physics exercises, an interactive book.", "zorvelan"};
    // An empty string stands for "not given" in the checks after the parse; edition and platform
    // start with their defaults instead.
    std::string edition = "phone", platform = "a", ticks, screen, window, frame, pollMs;
    cli.set_help_flag("-h,--help", "print this help and exit");
    cli.set_version_flag("--version", std::string("zorvelan ") + ZV_VERSION,
                         "print the version and exit");
    struct ValueOption {
        const char* name;
        std::string* into;
        const char* shape;
        std::string help;
    };
    // One table serves the registration with CLI11, the names that unreadable knows and the check
    // for empty values, so a new option with a value needs one row here. Each `into` points to a
    // local above or into out.options, and the parser writes through it.
    const ValueOption values[] = {
        {"--edition", &edition, "phone|desktop", "phone (mobile mode) or desktop (default: phone)"},
        {"--platform", &platform, "a|i",
         "a, or i: no exit button, the spread is stored at every turn (default: a)"},
        {"--ticks", &ticks, "N",
         "run this many display ticks, then stop (default: a window runs until closed; "
         "--headless until the script's last tick, else " + std::to_string(kHeadlessTicks) +
             ", which shows the spread the book opens on)"},
        {"--screen", &screen, "WxH", "the screen size that the book fits to (default: the window's)"},
        {"--window", &window, "WxH",
         "the window's size in pixels (default: fitted to the screen, 16:9 for the phone edition and the "
         "book's proportions for the desktop; --headless: " + sizeText(kHeadlessWindow) + ")"},
        {"--screenshot", &o.screenshot, "FILE", "at the end, write the last frame to this .png file"},
        {"--script", &o.script, "FILE", "timed input from this file (see the README)"},
        {"--data-dir", &o.dataDir, "DIR",
         "the book's private storage folder, which holds the progress store, made when missing "
         "(default: $XDG_DATA_HOME/zorvelan, or ~/.local/share/zorvelan)"},
        {"--drive-root", &o.driveRoot, "DIR",
         "the folder that a C:\\ path maps to (default: drive-c in the data folder)"},
        {"--clipboard-file", &o.clipboardFile, "FILE",
         "with --headless, the clipboard is this file (default: copies are dropped)"},
        {"--poll-ms", &pollMs, "N",
         "in the desktop edition, poll the page on show every N ms; headless, counted in ticks at the "
         "book's frame rate (default: 100)"},
        {"--content", &o.contentDir, "DIR",
         "the authored book's folder (default: share/zorvelan beside the program's bin folder, "
         "else the source tree's assets)"},
        {"--preview", &o.preview, "PAGE", "for authors: draw this page alone, without its behaviour"},
        {"--frame", &frame, "N", "with --preview: the frame to draw (default: 1)"},
        {"--design-aid", &o.designAid, "PAGE",
         "for authors: open this page alone, on its first question frame, with the curve design aid; "
         "dragging a handle writes the curve's eight coordinates to stderr"},
    };
    // The help and version flags are listed by hand because they are registered apart from the
    // table and the flag helper.
    std::vector<std::string> valueNames, flagNames = {"-h", "--help", "--version"};
    for (const auto& v : values) {
        cli.add_option(v.name, *v.into, v.help)->type_name(v.shape);
        valueNames.emplace_back(v.name);
    }
    auto flag = [&](const char* name, bool& into, const char* help) {
        // With the override disabled the parser refuses "--headless=false", and unreadable then
        // says that the flag takes no value.
        cli.add_flag(name, into, help)->disable_flag_override();
        flagNames.emplace_back(name);
    };
    flag("--headless", o.headless, "draw offscreen, without a window");
    flag("--right", o.right, "in the desktop edition, the host polls a right copy");
    flag("--log-failures", o.logFailures,
         "for authors and tests: write each failure that the book catches and goes on from "
         "(where it happened, and what it said) to stderr");
    cli.footer(kKeysAndStatuses);
    // CLI11 reports help and version as exceptions derived from ParseError, so their handlers must
    // come before the general one, or --help would end with status 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out.exitCode = 0;
        out.message = cli.help();
        return out;
    } catch (const CLI::CallForVersion& e) {
        out.exitCode = 0;
        out.message = std::string(e.what()) + "\n";
        return out;
    } catch (const CLI::ParseError&) {
        out.exitCode = 2;
        out.message = "zorvelan: " + unreadable(argc, argv, valueNames, flagNames);
        return out;
    }
    // Fills `out` through the reference and returns a copy; options read before the fault stay in
    // it.
    auto fail = [&](const std::string& what) {
        out.exitCode = 2;
        out.message = "zorvelan: " + what;
        return out;
    };
    // An empty value is a slip (an unset shell variable), never a choice.
    for (const auto& v : values)
        if (cli.count(v.name) > 0 && v.into->empty()) return fail(std::string(v.name) + ": the value is empty");
    if (edition != "phone" && edition != "desktop")
        return fail("--edition: '" + edition + "' is neither phone nor desktop");
    if (platform != "a" && platform != "i") return fail("--platform: '" + platform + "' is neither a nor i");
    o.edition = edition == "desktop" ? Edition::Desktop : Edition::Phone;
    // The check above leaves just "a" or "i", so the first character is the whole value.
    o.platform = platform[0];
    std::string error;
    if (!ticks.empty()) {
        // 0 is allowed here, whereas --frame and --poll-ms start at 1.
        o.ticks = countOption("--ticks", ticks, 0, error);
        if (!o.ticks) return fail(error);
    }
    if (!o.preview.empty() && !o.designAid.empty()) return fail("--preview and --design-aid: give one of them");
    if (!frame.empty()) {
        // Tested before the number is read, so "--frame abc" without --preview is told about the
        // missing option first.
        if (o.preview.empty()) return fail("--frame goes with --preview");
        auto f = countOption("--frame", frame, 1, error);
        if (!f) return fail(error);
        // countOption allows at most 100000000, which fits a 32-bit int; the same holds for
        // --poll-ms below.
        o.previewFrame = static_cast<int>(*f);
    }
    // Options that would change nothing in the set-up asked for are refused, so that
    // a run never seems to have taken them.
    if (!o.clipboardFile.empty() && !o.headless)
        return fail("--clipboard-file goes with --headless (a window uses the system clipboard)");
    // Needs o.edition, set above. As this runs after the whole line is parsed, the order of the
    // options on it does not matter.
    if (o.edition == Edition::Phone) {
        if (!pollMs.empty()) return fail("--poll-ms goes with --edition desktop (the phone edition polls nothing)");
        if (o.right) return fail("--right goes with --edition desktop (the phone edition polls nothing)");
    }
    if (!pollMs.empty()) {
        auto p = countOption("--poll-ms", pollMs, 1, error);
        if (!p) return fail(error);
        o.pollMs = static_cast<int>(*p);
    }
    if (!screen.empty()) {
        o.screen = pixelSizeOption("--screen", screen, error);
        if (!o.screen) return fail(error);
    }
    if (!window.empty()) {
        // When the option is absent, o.window is left alone and the host picks the size.
        auto w = pixelSizeOption("--window", window, error);
        if (!w) return fail(error);
        o.window = *w;
    }
    // Checked now because the file is written only at the end of the run, when a wrong name would
    // come to light too late.
    if (!o.screenshot.empty() && !isPngName(o.screenshot))
        return fail("--screenshot: '" + o.screenshot + "' does not end in .png (screenshots are PNG)");
    return out;
}

}  // namespace zv::app
