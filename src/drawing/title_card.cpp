#include "drawing/title_card.hpp"

#include <cmath>

#include "drawing/text_drawings.hpp"

namespace zv::drawing {
namespace {

constexpr double kStartCount = 60;
constexpr std::uint32_t kNumberTint = 0x00F0FF;
constexpr double kNumberScale = 2.2;

void bringToTop(stage::Container& page, const stage::ObjectPtr& piece) {
    if (piece && page.hasChild(*piece)) page.addChild(piece);
}

// Stretched over the content region from its own origin; a picture with no size
// on an axis keeps scale 1 there rather than an infinite one.
void stretchOverRegion(stage::Container& page, const stage::ObjectPtr& picture, const player::PageState& s) {
    if (page.hasChild(*picture)) page.removeChild(*picture);
    picture->setScaleX(1);
    picture->setScaleY(1);
    page.addChild(picture);
    picture->setX(s.leftSide);
    picture->setY(s.upSide);
    stage::Rect own = picture->localBounds();
    double sx = (s.rightSide - s.leftSide) / own.width;
    double sy = (s.downSide - s.upSide) / own.height;
    if (!own.empty && own.width > 0 && std::isfinite(sx)) picture->setScaleX(sx);
    if (!own.empty && own.height > 0 && std::isfinite(sy)) picture->setScaleY(sy);
}

// The named child, or an empty picture that shows nothing.
stage::ObjectPtr pictureOrEmpty(const stage::Container& page, std::string_view name) {
    if (auto found = page.childByName(name)) return found;
    return std::make_shared<stage::Container>();
}

void build(DrawingPage& page, const stage::ArtSource& art, const TitleNumber& n) {
    page.drawings.Clip1 = pictureOrEmpty(page, player::kPreviewPicture);
    stretchOverRegion(page, page.drawings.Clip1, page);
    page.drawings.Clip2 = pictureOrEmpty(page, kChapterTitleArt);
    stretchOverRegion(page, page.drawings.Clip2, page);
    DrawPersianNumber(page, page.drawings, art, kTitleNumberIndex, n.number, n.x, n.y, n.spacing, 1, -1, "DigitDot", false,
                      kNumberTint, 0, kNumberScale);
}

void takeAway(DrawingPage& page) {
    for (stage::ObjectPtr* clip : {&page.drawings.Clip1, &page.drawings.Clip2}) {
        if (*clip && page.hasChild(**clip)) {
            page.removeChild(**clip);
            clip->reset();
        }
    }
    RemovePersianNumber(page, page.drawings, kTitleNumberIndex);
}

}  // namespace

void ShowTitleCard(DrawingPage& page, const stage::ArtSource& art, const TitleNumber& number) {
    if (page.M_PreView != 1 || page.MMobile != 0) return;
    if (page.BeInFirstFrame > 1) {
        // A reset took the card off with the page's children; holding the reset
        // page at frame 2 would start it again behind the menu's back.
        if (!page.startedSinceReset()) {
            page.BeInFirstFrame = 0;
            takeAway(page);
            return;
        }
        page.BeInFirstFrame -= 1;
        bringToTop(page, page.drawings.Clip1);
        bringToTop(page, page.drawings.Clip2);
        bringToTop(page, page.drawings.PersianNumberShape.live(page, kTitleNumberIndex));
        if (page.BeInFirstFrame == kStartCount - 1) build(page, art, number);
        page.holdAtStart();
    } else if (page.BeInFirstFrame == 1) {
        page.BeInFirstFrame = 0;
        takeAway(page);
    }
}

}  // namespace zv::drawing
