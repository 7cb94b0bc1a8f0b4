#pragma once
// The title card of a question page on the desktop: the page's preview picture and
// the chapter-title art stretched over its content region, with the question number
// in tinted Persian digits on top. A page whose content places no preview picture
// shows none. A question page's PreView hook calls ShowTitleCard with its number and
// where it goes. The card is built by the start's own call, kept on top for 58 display ticks while
// the page is held at frame 2, and gone after the 59th. A reset of the page while
// the card counts ends the count.

#include <cstdint>

#include "drawing/drawing_page.hpp"
#include "stage/art_source.hpp"

namespace zv::drawing {

// The child name of the chapter-title art.
inline constexpr const char* kChapterTitleArt = "QuennabiFasl1";

// The number that a question page draws, and where, in page units.
struct TitleNumber {
    double number;
    double x, y;
    double spacing;
};

// The index of the card's number in the page's PersianNumberShape table.
inline constexpr std::int32_t kTitleNumberIndex = 1;

// One call of the page's title-card hook; it acts only in desktop mode on a page
// that held a preview picture when it started (M_PreView 1).
void ShowTitleCard(DrawingPage& page, const stage::ArtSource& art, const TitleNumber& number);

}  // namespace zv::drawing
