/*
 * Drives the bar from its first frame. setUp hooks a routine into every tick, ties the buttons to
 * the root's page turns and exit, and fits the bar to the screen. The bar keeps no page state of
 * its own: it copies what the root's fields say. The root is looked up through the parents at each
 * use, so the bar must be on the root's tree.
 */
#include "shell/navigation_bar.hpp"

#include "shell/app_root.hpp"
#include "stage/button.hpp"
#include "stage/text_field.hpp"

namespace zv::shell {
namespace {

// The bar lies over the whole page: what it draws besides its buttons must not take
// the clicks meant for the page below.
void leaveHitsToButtons(stage::Container& c) {
    for (const auto& child : c.children()) {
        // A button is skipped with all that it holds, so its own parts keep their mouse setting.
        if (child->kind() == stage::ObjectKind::Button) continue;
        child->setMouseEnabled(false);
        // Groups are searched although they were just switched off, since they may hold buttons
        // and other drawings deeper down.
        if (auto inner = std::dynamic_pointer_cast<stage::Container>(child))
            leaveHitsToButtons(*inner);
    }
}

}  // namespace

FitMarkers readFitMarkers(const stage::Clip& clip) {
    FitMarkers m;
    // Left and right markers give x, up and down markers give y, as placed in the clip.
    m.leftShow = clip.placed("LeftShow")->x();
    m.rightShow = clip.placed("RightShow")->x();
    m.leftShowK = clip.placed("LeftShowK")->x();
    m.rightShowK = clip.placed("RightShowK")->x();
    m.upShow = clip.placed("UpShow")->y();
    m.downShow = clip.placed("DownShow")->y();
    return m;
}

NavigationBar::NavigationBar(std::shared_ptr<const stage::Timeline> timeline) : Clip(std::move(timeline)) {
    setFrameScript(1, [this] { setUp(); });
}

AppRoot& NavigationBar::root() const { return AppRoot::of(*this); }

void NavigationBar::setUp() {
    AppRoot& r = root();
    r.scheduler().addFrameRoutine(*this, "DoInEachFrame", [this] { DoInEachFrame(); });
    placedAs<stage::Button>("b_NextPage")->onClick(*this, "NextPageF", [this] { NextPageF(); });
    placedAs<stage::Button>("b_PreviousPage")->onClick(*this, "PreviousPageF", [this] { PreviousPageF(); });
    placedAs<stage::Button>("B_Exit")->onClick(*this, "ExitF", [this] { ExitF(); });
    gotoAndStop(1);
    leaveHitsToButtons(*this);
    AdjustScreen();
}

void NavigationBar::DoInEachFrame() {
    AppRoot& r = root();
    placedAs<stage::TextField>("m_P")->setText(r.field("m_Page")->text());
    // Only the exact text "0" hides the buttons; an empty field leaves them shown.
    bool hidden = r.field("ButtonV")->text() == "0";
    placed("b_NextPage")->setVisible(!hidden);
    placed("b_PreviousPage")->setVisible(!hidden);
    placed("m_P")->setVisible(!hidden);
    // Hidden on "i" as well, where the root's MainExitF does nothing.
    placed("B_Exit")->setVisible(!hidden && r.AndroidOrIos() != "i");
}

void NavigationBar::AdjustScreen() {
    const auto& screen = root().display().fullScreenSize;
    // The markers are read anew at each fit, as this runs at setUp and again whenever the root
    // reports a changed screen.
    fitter_.adjust(*this, screen.width, screen.height, readFitMarkers(*this));
}

void NavigationBar::NextPageF() { root().MainNextPageF(); }
void NavigationBar::PreviousPageF() { root().MainPreviousPageF(); }
void NavigationBar::ExitF() { root().MainExitF(); }

}  // namespace zv::shell
