#include "ctl/status_positions.hpp"

#include <charconv>

namespace zv::ctl {

const std::array<const char*, kStatusValues>& statusNames() {
    static const std::array<const char*, kStatusValues> names = {
        "ReplyBackJahatTime", "Light",         "TabNum",      "ActiveEtminan", "XBkaghaz",     "XEkaghaz",
        "YBkaghaz",           "YEkaghaz",      "DisplayWidth", "DisplayHeight", "XLmin",       "XLmax",
        "YLmin",              "YLmax",         "(fixed)",     "(fixed)",       "XRmin",        "XRmax",
        "YRmin",              "YRmax",         "(fixed)",     "(fixed)",       "Yeknavakhti",  "xBeamBUr",
        "xBeamFUr",           "xBeamBUw",      "xBeamFUw",    "yBeamBUr",      "yBeamFUr",     "yBeamBUw",
        "yBeamFUw",           "xBeamBDr",      "xBeamFDr",    "xBeamBDw",      "xBeamFDw",     "yBeamBDr",
        "yBeamFDr",           "yBeamBDw",      "yBeamFDw",    "beamPicsUr",    "beamPicsDr",   "beamPicsUw",
        "beamPicsDw",         "rightVw",       "leftVw",      "downVw",        "upVw",         "rightVr",
        "leftVr",             "downVr",        "upVr",        "AutoLight",     "Bulb",         "XLinit",
        "YLinit",             "(fixed)",       "XRinit",      "YRinit",        "(fixed)",      "CurrentFrame",
        "TotalFrames",        "(fixed)",       "ReplyBackDuTime", "DisplayState", "MouseState", "TimeState",
        "PlayingState",       "PlayingMode",   "TabNumG",     "ExplainType",
    };
    return names;
}

std::optional<StatusLine> parseStatusLine(std::string_view text) {
    StatusLine line;
    std::size_t at = 0;
    for (std::size_t i = 0; i < kStatusValues; ++i) {
        if (at >= text.size() || text[at] != ' ') return std::nullopt;
        ++at;
        const char* begin = text.data() + at;
        const char* end = text.data() + text.size();
        auto [stop, ec] = std::from_chars(begin, end, line.values[i]);
        if (ec != std::errc{} || stop == begin) return std::nullopt;
        at = static_cast<std::size_t>(stop - text.data());
    }
    const std::string_view rest = text.substr(at);
    if (!rest.starts_with(" [") || !rest.ends_with("] ") || rest.size() < 4) return std::nullopt;
    line.prompt = std::string(rest.substr(2, rest.size() - 4));
    return line;
}

}  // namespace zv::ctl
