#include "link/status_positions.hpp"

#include <charconv>

namespace zv::link {
namespace {

using player::PageState;
using S = StatusSource;
using Value = double PageState::*;

constexpr StatusPosition field(const char* n, Value v, const char* f) { return {n, S::Field, v, f}; }
constexpr StatusPosition range(const char* n, Value v, const char* f, const char* start) {
    return {n, S::Range, v, f, start};
}
constexpr StatusPosition state(const char* n, Value v) { return {n, S::State, v}; }
constexpr StatusPosition fixed(const char* n, int value) { return {n, S::Fixed, nullptr, nullptr, nullptr, value}; }

}  // namespace

const std::array<StatusPosition, kStatusValues>& statusPositions() {
    static constexpr std::array<StatusPosition, kStatusValues> positions = {{
        state("ReplyBackJahatTime", &PageState::ReplyBackJahatTime),
        field("Light", &PageState::Light, "m_Light"),
        {"TabNum", S::TabReport, &PageState::TabNum, "m_TabNum"},
        field("ActiveEtminan", &PageState::ActiveEtminan, "m_ActiveEtminan"),
        field("XBkaghaz", &PageState::XBkaghaz, "m_XBkaghaz"),
        field("XEkaghaz", &PageState::XEkaghaz, "m_XEkaghaz"),
        field("YBkaghaz", &PageState::YBkaghaz, "m_YBkaghaz"),
        field("YEkaghaz", &PageState::YEkaghaz, "m_YEkaghaz"),
        {"DisplayWidth", S::Width},
        {"DisplayHeight", S::Height},
        range("XLmin", &PageState::XLmin, "m_XLmin", "m_XLinit"),
        range("XLmax", &PageState::XLmax, "m_XLmax", "m_XLinit"),
        range("YLmin", &PageState::YLmin, "m_YLmin", "m_YLinit"),
        range("YLmax", &PageState::YLmax, "m_YLmax", "m_YLinit"),
        fixed("(fixed)", 0),
        fixed("(fixed)", 0),
        range("XRmin", &PageState::XRmin, "m_XRmin", "m_XRinit"),
        range("XRmax", &PageState::XRmax, "m_XRmax", "m_XRinit"),
        range("YRmin", &PageState::YRmin, "m_YRmin", "m_YRinit"),
        range("YRmax", &PageState::YRmax, "m_YRmax", "m_YRinit"),
        fixed("(fixed)", 0),
        fixed("(fixed)", 0),
        field("Yeknavakhti", &PageState::Yeknavakhti, "m_Yeknavakhti"),
        field("xBeamBUr", &PageState::xBeamBUr, "XBeamBUr"),
        field("xBeamFUr", &PageState::xBeamFUr, "XBeamFUr"),
        field("xBeamBUw", &PageState::xBeamBUw, "XBeamBUw"),
        field("xBeamFUw", &PageState::xBeamFUw, "XBeamFUw"),
        field("yBeamBUr", &PageState::yBeamBUr, "YBeamBUr"),
        field("yBeamFUr", &PageState::yBeamFUr, "YBeamFUr"),
        field("yBeamBUw", &PageState::yBeamBUw, "YBeamBUw"),
        field("yBeamFUw", &PageState::yBeamFUw, "YBeamFUw"),
        field("xBeamBDr", &PageState::xBeamBDr, "XBeamBDr"),
        field("xBeamFDr", &PageState::xBeamFDr, "XBeamFDr"),
        field("xBeamBDw", &PageState::xBeamBDw, "XBeamBDw"),
        field("xBeamFDw", &PageState::xBeamFDw, "XBeamFDw"),
        field("yBeamBDr", &PageState::yBeamBDr, "YBeamBDr"),
        field("yBeamFDr", &PageState::yBeamFDr, "YBeamFDr"),
        field("yBeamBDw", &PageState::yBeamBDw, "YBeamBDw"),
        field("yBeamFDw", &PageState::yBeamFDw, "YBeamFDw"),
        field("beamPicsUr", &PageState::beamPicsUr, "BeamPicsUr"),
        field("beamPicsDr", &PageState::beamPicsDr, "BeamPicsDr"),
        field("beamPicsUw", &PageState::beamPicsUw, "BeamPicsUw"),
        field("beamPicsDw", &PageState::beamPicsDw, "BeamPicsDw"),
        field("rightVw", &PageState::rightVw, "RightVw"),
        field("leftVw", &PageState::leftVw, "LeftVw"),
        field("downVw", &PageState::downVw, "DownVw"),
        field("upVw", &PageState::upVw, "UpVw"),
        field("rightVr", &PageState::rightVr, "RightVr"),
        field("leftVr", &PageState::leftVr, "LeftVr"),
        field("downVr", &PageState::downVr, "DownVr"),
        field("upVr", &PageState::upVr, "UpVr"),
        field("AutoLight", &PageState::AutoLight, "m_AutoLight"),
        field("Bulb", &PageState::Bulb, "m_Bulb"),
        field("XLinit", &PageState::XLinit, "m_XLinit"),
        field("YLinit", &PageState::YLinit, "m_YLinit"),
        fixed("(fixed)", 0),
        field("XRinit", &PageState::XRinit, "m_XRinit"),
        field("YRinit", &PageState::YRinit, "m_YRinit"),
        fixed("(fixed)", 0),
        state("CurrentFrame", &PageState::CurrentFrame),
        state("TotalFrames", &PageState::TotalFrames),
        fixed("(fixed)", 654),
        state("ReplyBackDuTime", &PageState::ReplyBackDuTime),
        state("DisplayState", &PageState::DisplayState),
        state("MouseState", &PageState::MouseState),
        state("TimeState", &PageState::TimeState),
        state("PlayingState", &PageState::PlayingState),
        state("PlayingMode", &PageState::PlayingMode),
        {"TabNumG", S::TabReport, &PageState::TabNumG, "m_TabNumG"},
        field("ExplainType", &PageState::ExplainType, "m_ExplainType"),
    }};
    return positions;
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

}  // namespace zv::link
