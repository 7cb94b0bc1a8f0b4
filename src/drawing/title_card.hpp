#pragma once
// The title card of a question page on the desktop: the page's preview picture and
// the chapter-title art stretched over its content region, with the question number
// in tinted Persian digits on top. A page whose content places no preview picture
// shows none. A question page's PreView hook calls ShowTitleCard with its row:
//
//   void PreView() override { drawing::ShowTitleCard(*this, art, *drawing::titleNumberOf("page0_1_3_M")); }
//
// The card is built by the start's own call, kept on top for 58 display ticks while
// the page is held at frame 2, and gone after the 59th. A reset of the page while
// the card counts ends the count.

#include <cstdint>
#include <optional>
#include <string_view>

#include "player/question_player.hpp"
#include "stage/art_source.hpp"

namespace zv::drawing {

// The child name of the chapter-title art.
inline constexpr const char* kChapterTitleArt = "QuennabiFasl1";

// Where a question page draws its number, in page units.
struct TitleNumber {
    std::string_view page;
    double number;
    double x, y;
    double spacing;
};

// Questions 1 to 10, in order. Question 10, the only number of two digits, is
// drawn with its digits closer, not further apart.
inline constexpr TitleNumber kTitleNumbers[] = {
    {"page0_1_1_M", 1, 165, 320, 10},   {"page0_1_2_M", 2, 165, 460, 10},   {"page0_1_3_M", 3, 165, 590, 10},
    {"page0_1_4_M", 4, 240, 960, 10},   {"page0_1_5_M", 5, 220, 1275, 10},  {"page2_3_1_M", 6, 1390, 345, 10},
    {"page2_3_2_M", 7, 1370, 680, 10},  {"page2_3_3_M", 8, 1360, 1060, 10}, {"page2_3_4_M", 9, 205, 400, 10},
    {"page2_3_5_M", 10, 210, 1040, -10},
};

// The row of a question page by its instance name; none for any other page.
std::optional<TitleNumber> titleNumberOf(std::string_view page);

// The index of the card's number in the page's PersianNumberShape table.
inline constexpr std::int32_t kTitleNumberIndex = 1;

// One call of the page's title-card hook; it acts only in desktop mode on a page
// that held a preview picture when it started (M_PreView 1).
void ShowTitleCard(player::QuestionPlayer& page, const stage::ArtSource& art, const TitleNumber& number);

}  // namespace zv::drawing
