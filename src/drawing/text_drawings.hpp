#pragma once
// Texts in a text field, and numbers written in Persian digits made of library-art
// pieces ("Digit0".."Digit9", a separator, "DigitPlus", "DigitMinus"). Both find or
// make their drawing under `index`, rebuild it from this call's arguments and
// restack it on top, or at `childIndex` when that is a stacking position
// (drawing_tables.hpp).
//
//   DrawPersianNumber(page, tables, art, 2, 1.25, x, y, 8, 1, -1, "DigitSlash", true, 0x00F0FF);

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drawing/drawing_tables.hpp"
#include "stage/art_source.hpp"

namespace zv::drawing {

// A field sized to its text from its left edge, bold, without pointer input.
void DrawText(stage::Container& page, DrawingTables& tables, std::int32_t index, const std::string& text, double x,
              double y, std::uint32_t textColor, double fontSize, double alpha = 1, std::int32_t childIndex = -1);

// A container at (x, y) holding one piece per character of the magnitude written
// with `decimalPlaces` digits after the separator, after a sign piece when
// `showSign` is set. Each piece advances by its width after scaling, times
// `scaleFactor`, plus `spacing`. A value that is not finite or of magnitude 1e21
// or more, `decimalPlaces` outside 0..20, or a piece name that names no art draws
// nothing and leaves the entry as it was.
void DrawPersianNumber(stage::Container& page, DrawingTables& tables, const stage::ArtSource& art,
                       std::int32_t index, double number, double x, double y, double spacing = 20, double alpha = 1,
                       std::int32_t childIndex = -1, const std::string& dotSymbol = "DigitDot",
                       bool showSign = false, std::uint32_t tintColor = 0xFFFFFF, std::int32_t decimalPlaces = 2,
                       double scaleFactor = 1);

void RemoveText(stage::Container& page, DrawingTables& tables, std::int32_t index);
void RemovePersianNumber(stage::Container& page, DrawingTables& tables, std::int32_t index);

// The object becomes the colour, keeping its own opacity.
void applyTint(stage::DisplayObject& object, std::uint32_t color);

// The magnitude in fixed-point notation, rounded from the stored value with a
// tie going to the larger magnitude; nullopt outside the limits above.
std::optional<std::string> fixedDigitText(double number, std::int32_t decimalPlaces);

// The art names of a number's pieces, left to right.
std::optional<std::vector<std::string>> PersianNumberPieceNames(double number, const std::string& dotSymbol,
                                                                bool showSign, std::int32_t decimalPlaces);

}  // namespace zv::drawing
