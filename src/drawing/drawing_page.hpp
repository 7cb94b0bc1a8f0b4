#pragma once
// The page template with the drawing toolkit: the toolkit's state for the page, in one
// member, and the page hooks that the toolkit fills on every page, the overlays (the
// logo and the site address), what the closing frames do with them and the
// controller's fast steps. The book's page classes derive from it.

#include <memory>

#include "drawing/drawing_tables.hpp"
#include "player/question_player.hpp"
#include "stage/geometry.hpp"
#include "stage/loader.hpp"

namespace zv::drawing {

// What the toolkit keeps for one page. Every start of the page makes it fresh, the
// title card's pictures excepted: those stay from start to start.
struct PageDrawings : DrawingTables {
    std::shared_ptr<stage::Loader> SiteLoader = std::make_shared<stage::Loader>();
    std::shared_ptr<stage::Loader> LogoLoader = std::make_shared<stage::Loader>();
    stage::ObjectPtr Clip1, Clip2;  // the title card's pictures
    // The working fields of code that draws (the question scripts): a ramp's value,
    // the points it found on curves, the guide lines' width.
    double MyT = 0;
    stage::Point Pt, pt;
    double Thickness = 1;
};

class DrawingPage : public player::QuestionPlayer {
public:
    using QuestionPlayer::QuestionPlayer;

    PageDrawings drawings;

    void LoadLogo() override;
    void LoadSite() override;
    void CloseOverlays() override;
    void FastNextSentence() override;
    void FastPreviousSentence() override;

protected:
    void freshStart() override;
};

}  // namespace zv::drawing
