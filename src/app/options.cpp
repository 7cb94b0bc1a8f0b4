#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <charconv>

namespace zv::app {
namespace {

constexpr int kLargestSide = 16384;

std::optional<int> wholeNumber(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<PixelSize> parsePixelSize(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = wholeNumber(std::string_view(text).substr(0, x));
    auto h = wholeNumber(std::string_view(text).substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kLargestSide || *h > kLargestSide) return std::nullopt;
    return PixelSize{*w, *h};
}

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine out;
    Options& o = out.options;
    CLI::App cli{"Zorvelan: worked physics exercises, an interactive book.", "zorvelan"};
    std::string edition = "phone", platform = "a", screen, window;
    int ticks = -1;
    cli.add_option("--edition", edition, "phone or desktop")
        ->check(CLI::IsMember({"phone", "desktop"}));
    cli.add_option("--platform", platform, "a or i")->check(CLI::IsMember({"a", "i"}));
    cli.add_flag("--headless", o.headless, "draw offscreen, without a window");
    cli.add_option("--ticks", ticks, "run this many display ticks, then stop")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screen", screen,
                   "the screen size the book sees, WxH (default: the window's)");
    cli.add_option("--window", window, "the window size in pixels, WxH");
    cli.add_option("--screenshot", o.screenshot, "write the last frame to this PNG file");
    cli.add_option("--script", o.script, "timed input from this file");
    cli.add_option("--data-dir", o.dataDir, "the book's private storage folder");
    cli.add_option("--drive-root", o.driveRoot, "the folder that a C:\\ path maps to");
    cli.add_option("--clipboard-file", o.clipboardFile,
                   "without a window, the clipboard is this file");
    cli.add_flag("--right", o.right, "the host polls a right copy");
    cli.add_option("--content", o.contentDir, "the authored book's folder");
    cli.add_option("--preview", o.preview, "draw this page alone, without its behaviour (for authors)");
    cli.add_option("--frame", o.previewFrame, "with --preview: the frame to draw")
        ->check(CLI::PositiveNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out.exitCode = 0;
        out.message = cli.help();
        return out;
    } catch (const CLI::ParseError& e) {
        out.exitCode = 2;
        out.message = std::string("zorvelan: ") + e.what();
        return out;
    }
    auto fail = [&](const std::string& what) {
        out.exitCode = 2;
        out.message = "zorvelan: " + what;
        return out;
    };
    if (o.previewFrame != 1 && o.preview.empty()) return fail("--frame goes with --preview");
    o.edition = edition == "desktop" ? Edition::Desktop : Edition::Phone;
    o.platform = platform[0];
    if (ticks >= 0) o.ticks = ticks;
    if (!screen.empty()) {
        o.screen = parsePixelSize(screen);
        if (!o.screen)
            return fail("--screen: '" + screen + "' is not WIDTHxHEIGHT in whole pixels");
    }
    if (!window.empty()) {
        auto w = parsePixelSize(window);
        if (!w) return fail("--window: '" + window + "' is not WIDTHxHEIGHT in whole pixels");
        o.window = *w;
    }
    return out;
}

}  // namespace zv::app
