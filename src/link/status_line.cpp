#include "link/status_line.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "stage/numbers.hpp"
#include "stage/text_field.hpp"

namespace zv::link {
namespace {

using player::PageState;
using Value = double PageState::*;

enum class Source {
    Field,      // the field's integer reading
    Range,      // the field's reading plus that of the start position of its side and axis
    TabReport,  // the field's reading, or 1 while SpinChange is non-zero
    State,      // the page state as it stands
    Width,      // the display's
    Height,
    Fixed,
};

struct Position {
    Source source;
    Value value = nullptr;
    const char* field = nullptr;
    const char* start = nullptr;  // Range: the start-position field
    int fixed = 0;
};

constexpr Position field(Value v, const char* f) { return {Source::Field, v, f}; }
constexpr Position range(Value v, const char* f, const char* start) { return {Source::Range, v, f, start}; }
constexpr Position state(Value v) { return {Source::State, v}; }
constexpr Position fixed(int n) { return {Source::Fixed, nullptr, nullptr, nullptr, n}; }

constexpr Position kPositions[kStatusValues] = {
    state(&PageState::ReplyBackJahatTime),
    field(&PageState::Light, "m_Light"),
    {Source::TabReport, &PageState::TabNum, "m_TabNum"},
    field(&PageState::ActiveEtminan, "m_ActiveEtminan"),
    field(&PageState::XBkaghaz, "m_XBkaghaz"),
    field(&PageState::XEkaghaz, "m_XEkaghaz"),
    field(&PageState::YBkaghaz, "m_YBkaghaz"),
    field(&PageState::YEkaghaz, "m_YEkaghaz"),
    {Source::Width},
    {Source::Height},
    range(&PageState::XLmin, "m_XLmin", "m_XLinit"),
    range(&PageState::XLmax, "m_XLmax", "m_XLinit"),
    range(&PageState::YLmin, "m_YLmin", "m_YLinit"),
    range(&PageState::YLmax, "m_YLmax", "m_YLinit"),
    fixed(0),
    fixed(0),
    range(&PageState::XRmin, "m_XRmin", "m_XRinit"),
    range(&PageState::XRmax, "m_XRmax", "m_XRinit"),
    range(&PageState::YRmin, "m_YRmin", "m_YRinit"),
    range(&PageState::YRmax, "m_YRmax", "m_YRinit"),
    fixed(0),
    fixed(0),
    field(&PageState::Yeknavakhti, "m_Yeknavakhti"),
    field(&PageState::xBeamBUr, "XBeamBUr"),
    field(&PageState::xBeamFUr, "XBeamFUr"),
    field(&PageState::xBeamBUw, "XBeamBUw"),
    field(&PageState::xBeamFUw, "XBeamFUw"),
    field(&PageState::yBeamBUr, "YBeamBUr"),
    field(&PageState::yBeamFUr, "YBeamFUr"),
    field(&PageState::yBeamBUw, "YBeamBUw"),
    field(&PageState::yBeamFUw, "YBeamFUw"),
    field(&PageState::xBeamBDr, "XBeamBDr"),
    field(&PageState::xBeamFDr, "XBeamFDr"),
    field(&PageState::xBeamBDw, "XBeamBDw"),
    field(&PageState::xBeamFDw, "XBeamFDw"),
    field(&PageState::yBeamBDr, "YBeamBDr"),
    field(&PageState::yBeamFDr, "YBeamFDr"),
    field(&PageState::yBeamBDw, "YBeamBDw"),
    field(&PageState::yBeamFDw, "YBeamFDw"),
    field(&PageState::beamPicsUr, "BeamPicsUr"),
    field(&PageState::beamPicsDr, "BeamPicsDr"),
    field(&PageState::beamPicsUw, "BeamPicsUw"),
    field(&PageState::beamPicsDw, "BeamPicsDw"),
    field(&PageState::rightVw, "RightVw"),
    field(&PageState::leftVw, "LeftVw"),
    field(&PageState::downVw, "DownVw"),
    field(&PageState::upVw, "UpVw"),
    field(&PageState::rightVr, "RightVr"),
    field(&PageState::leftVr, "LeftVr"),
    field(&PageState::downVr, "DownVr"),
    field(&PageState::upVr, "UpVr"),
    field(&PageState::AutoLight, "m_AutoLight"),
    field(&PageState::Bulb, "m_Bulb"),
    field(&PageState::XLinit, "m_XLinit"),
    field(&PageState::YLinit, "m_YLinit"),
    fixed(0),
    field(&PageState::XRinit, "m_XRinit"),
    field(&PageState::YRinit, "m_YRinit"),
    fixed(0),
    state(&PageState::CurrentFrame),
    state(&PageState::TotalFrames),
    fixed(654),
    state(&PageState::ReplyBackDuTime),
    state(&PageState::DisplayState),
    state(&PageState::MouseState),
    state(&PageState::TimeState),
    state(&PageState::PlayingState),
    state(&PageState::PlayingMode),
    {Source::TabReport, &PageState::TabNumG, "m_TabNumG"},
    field(&PageState::ExplainType, "m_ExplainType"),
};

// The integer reading of a status field, when the page carries it as a text field.
std::optional<std::int32_t> reading(const player::QuestionPlayer& page, const char* name) {
    if (!page.wasPlaced(name)) return std::nullopt;
    auto text = std::dynamic_pointer_cast<stage::TextField>(page.placed(name));
    if (!text) return std::nullopt;
    return stage::readInt(text->text());
}

void refresh(player::QuestionPlayer& page, const Position& p) {
    if (!p.value || p.source == Source::State) return;
    auto own = reading(page, p.field);
    if (!own) return;
    double& value = page.*p.value;
    if (p.source == Source::TabReport && page.SpinChange != 0) value = 1;
    // A range without its start position counts from 0; the sum may pass 32 bits.
    else if (p.source == Source::Range) value = double(*own) + reading(page, p.start).value_or(0);
    else value = *own;
}

// Base 10, whole, no leading zeros; the values are whole numbers by now.
void appendWhole(std::string& out, double v) {
    const long long whole = std::isfinite(v) ? static_cast<long long>(std::trunc(v)) : 0;
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    out.append(digits, end);
}

}  // namespace

std::string statusLine(player::QuestionPlayer& page, services::TimeInMinute time, stage::Size display) {
    page.TimeState = time.seconds * 1000 + time.milliseconds;
    for (const Position& p : kPositions) refresh(page, p);
    std::string line;
    for (const Position& p : kPositions) {
        line += ' ';
        switch (p.source) {
            case Source::Width: appendWhole(line, display.width); break;
            case Source::Height: appendWhole(line, display.height); break;
            case Source::Fixed: appendWhole(line, p.fixed); break;
            default: appendWhole(line, page.*p.value);
        }
    }
    line += " [";
    line += page.GptPreGptText();
    line += "] ";
    return line;
}

}  // namespace zv::link
