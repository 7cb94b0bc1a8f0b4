#pragma once
// The command line of zorvelan.

#include <optional>
#include <string>

namespace zv::app {

enum class Edition { Phone, Desktop };

struct PixelSize {
    int width = 0;
    int height = 0;
};

// Without --window, a headless frame is this size.
inline constexpr PixelSize kHeadlessWindow{1230, 795};
// A headless run with neither --ticks nor a script: enough ticks for the store's
// answer and the start of the opening spread's menu (2 between them), so that its
// screenshot shows the spread the book opens on.
inline constexpr int kHeadlessTicks = 10;

// The end of --help, which the README says once too.
inline constexpr const char* kKeysAndStatuses =
    "Keys: the phone edition takes none; its buttons drive it. In the desktop edition,\n"
    "on a spread's menu the four arrow keys move from tab to tab, and in a question\n"
    "left and right step to the previous and the next sentence.\n"
    "\n"
    "Exit status: 0 when the run ends as it should (the exit button, the window's\n"
    "close, SIGTERM or SIGINT, the last tick), and after --help and --version;\n"
    "1 when the run cannot be carried out: no window can open, the data folder cannot\n"
    "be made, a script's command or the screenshot cannot be carried out; 2 for a bad\n"
    "command line, or a script or book that cannot be read. One line on stderr says\n"
    "what went wrong.\n";

struct Options {
    Edition edition = Edition::Phone;
    char platform = 'a';  // 'a' or 'i'
    bool headless = false;
    std::optional<int> ticks;         // none: a window runs until closed
    std::optional<PixelSize> screen;  // none: the screen is the window
    std::optional<PixelSize> window;  // none: sized from the screen (headless: 1230x795)
    std::string screenshot;
    std::string script;
    std::string dataDir;  // empty: the user's data folder for the book
    std::string driveRoot;
    std::string clipboardFile;
    bool right = false;
    int pollMs = 100;  // the desktop host's poll period
    std::string contentDir;  // empty: the installed book, else the source tree's
    std::string preview;     // a page to draw alone at previewFrame
    int previewFrame = 1;
    bool logFailures = false;  // each failure the book catches goes to stderr
    std::string designAid;   // a page to open alone with the curve design aid on it
};

struct ParsedCommandLine {
    Options options;
    // Set when the program should stop at once: 0 after --help or --version, 2 after a bad
    // command line, with `message` to print (help text, or one line for stderr).
    std::optional<int> exitCode;
    std::string message;
};

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

// "640x480" with both numbers whole and from 1 to 16384.
std::optional<PixelSize> parsePixelSize(const std::string& text);

// Screenshots are written as PNG only: the name must say so (".png", any case).
bool isPngName(const std::string& file);

}  // namespace zv::app
