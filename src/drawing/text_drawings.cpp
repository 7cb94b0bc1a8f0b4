/*
 * Draws text fields and numbers made of art pieces, each kept under an index in its drawing table.
 * A number passes from fixed-digit text to piece names, then to tinted pieces set side by side in
 * one container. Drawing again under a live index updates the drawing in place, and restacking
 * comes last.
 */
#include "drawing/text_drawings.hpp"

#include <charconv>
#include <cmath>

#include "drawing/depth_rules.hpp"

namespace zv::drawing {
namespace {

// Below this limit the whole part has at most 21 digits, which with the point and the exact digits
// fits the buffer in fixedDigitText.
constexpr double kMaxMagnitude = 1e21;
constexpr int kMaxDecimalPlaces = 20;
// Enough fractional digits to write any double exactly, so that rounding sees
// the stored value and its ties.
constexpr int kExactDigits = 1074;

}  // namespace

// Gives the magnitude only; the sign is left to the caller. Ties round away from zero: 0.125 to
// two places gives "0.13", but 1.005 gives "1.00", because the stored double lies just below the
// tie.
std::optional<std::string> fixedDigitText(double number, std::int32_t decimalPlaces) {
    double magnitude = std::fabs(number);
    // Written as a negated comparison so that NaN, which compares false, is refused along with
    // infinity.
    if (!(magnitude < kMaxMagnitude) || decimalPlaces < 0 || decimalPlaces > kMaxDecimalPlaces) return std::nullopt;
    char buf[24 + kExactDigits];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, kExactDigits);
    if (ec != std::errc{}) return std::nullopt;
    std::string exact(buf, end);
    std::size_t point = exact.find('.');
    std::string digits = exact.substr(0, point + 1 + decimalPlaces);
    if (decimalPlaces == 0) digits.pop_back();  // the point
    // Looks at the first digit cut off, which exists because at most 20 of the 1074 places are
    // kept.
    if (exact[point + 1 + decimalPlaces] >= '5') {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '.') continue;
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
        }
        // The carry ran past the first digit, so all were nines: 9.96 to one place is cut to
        // "9.9", becomes "0.0", then "10.0".
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    return digits;
}

// With one decimal place and the sign shown, -3.5 gives DigitMinus, Digit3, the dot symbol and
// Digit5. The sign comes from the unrounded number, so -0.04 still gets DigitMinus before its
// zeros.
std::optional<std::vector<std::string>> PersianNumberPieceNames(double number, const std::string& dotSymbol,
                                                                bool showSign, std::int32_t decimalPlaces) {
    auto text = fixedDigitText(number, decimalPlaces);
    if (!text) return std::nullopt;
    std::vector<std::string> names;
    if (showSign) names.emplace_back(number < 0 ? "DigitMinus" : "DigitPlus");
    for (char ch : *text) names.push_back(ch == '.' ? dotSymbol : std::string("Digit") + ch);
    return names;
}

// Zero multipliers drop the object's own colours and the offsets supply the new one, so 0xFF8000
// gives 255, 128 and 0. The alpha parts of the transform stay as they were.
void applyTint(stage::DisplayObject& object, std::uint32_t color) {
    stage::ColorTransform t = object.colorTransform();
    t.redMultiplier = t.greenMultiplier = t.blueMultiplier = 0;
    t.redOffset = (color >> 16) & 0xFF;
    t.greenOffset = (color >> 8) & 0xFF;
    t.blueOffset = color & 0xFF;
    object.setColorTransform(t);
}

void DrawText(stage::Container& page, DrawingTables& tables, std::int32_t index, const std::string& text, double x,
              double y, std::uint32_t textColor, double fontSize, double alpha, std::int32_t childIndex) {
    // Must be asked before drawingFor, which makes the entry live in either case.
    bool made = !tables.TextShape.live(page, index);
    auto field = drawingFor(page, tables.TextShape, index, DepthRule::InRange, childIndex);
    if (made) {
        field->setAutoSize(true);
        field->setMouseEnabled(false);
    }
    field->setX(x);
    field->setY(y);
    field->setTextColor(textColor & 0xFFFFFF);
    field->setAlpha(alpha);
    field->setFormat(stage::TextFormat{fontSize, true});
    field->setText(text);
    restack(page, *field, DepthRule::InRange, childIndex);
}

void DrawPersianNumber(stage::Container& page, DrawingTables& tables, const stage::ArtSource& art,
                       std::int32_t index, double number, double x, double y, double spacing, double alpha,
                       std::int32_t childIndex, const std::string& dotSymbol, bool showSign,
                       std::uint32_t tintColor, std::int32_t decimalPlaces, double scaleFactor) {
    auto names = PersianNumberPieceNames(number, dotSymbol, showSign, decimalPlaces);
    if (!names) return;
    // Every piece is made before the entry is touched, so a missing one changes nothing.
    std::vector<std::shared_ptr<stage::Art>> pieces;
    for (const auto& name : *names) {
        auto piece = art.createArt(name);
        if (!piece) return;
        pieces.push_back(std::move(piece));
    }

    // A live container is reused, so its former pieces have to be emptied out before the new ones
    // go in.
    auto box = drawingFor(page, tables.PersianNumberShape, index, DepthRule::InRange, childIndex);
    box->setX(x);
    box->setY(y);
    box->setAlpha(alpha);
    box->removeAllChildren();
    double at = 0;
    for (auto& piece : pieces) {
        piece->setScaleX(scaleFactor);
        piece->setScaleY(scaleFactor);
        piece->setX(at);
        piece->setY(0);
        applyTint(*piece, tintColor);
        box->addChild(piece);
        // The scaled width scaled once more: what the pieces have always advanced by.
        at += piece->width() * scaleFactor + spacing;
    }
    restack(page, *box, DepthRule::InRange, childIndex);
}

// Does nothing when the entry is absent or stale; a stale entry stays in the table.
void RemoveText(stage::Container& page, DrawingTables& tables, std::int32_t index) {
    removeDrawing(page, tables.TextShape, index);
}
void RemovePersianNumber(stage::Container& page, DrawingTables& tables, std::int32_t index) {
    removeDrawing(page, tables.PersianNumberShape, index);
}

}  // namespace zv::drawing
