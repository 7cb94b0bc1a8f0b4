#include "link/status_line.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "link/status_positions.hpp"
#include "stage/numbers.hpp"
#include "stage/text_field.hpp"

namespace zv::link {
namespace {


// The integer reading of a status field, when the page carries it as a text field.
std::optional<std::int32_t> reading(const player::QuestionPlayer& page, const char* name) {
    if (!page.wasPlaced(name)) return std::nullopt;
    auto text = std::dynamic_pointer_cast<stage::TextField>(page.placed(name));
    if (!text) return std::nullopt;
    return stage::readInt(text->text());
}

void refresh(player::QuestionPlayer& page, const StatusPosition& p) {
    if (!p.value || p.source == StatusSource::State) return;
    auto own = reading(page, p.field);
    if (!own) return;
    double& value = page.*p.value;
    if (p.source == StatusSource::TabReport && page.SpinChange != 0) value = 1;
    // A range without its start position counts from 0; the sum may pass 32 bits.
    else if (p.source == StatusSource::Range) value = double(*own) + reading(page, p.start).value_or(0);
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
    for (const StatusPosition& p : statusPositions()) refresh(page, p);
    std::string line;
    for (const StatusPosition& p : statusPositions()) {
        line += ' ';
        switch (p.source) {
            case StatusSource::Width: appendWhole(line, display.width); break;
            case StatusSource::Height: appendWhole(line, display.height); break;
            case StatusSource::Fixed: appendWhole(line, p.fixed); break;
            default: appendWhole(line, page.*p.value);
        }
    }
    line += " [";
    line += page.GptPreGptText();
    line += "] ";
    return line;
}

}  // namespace zv::link
