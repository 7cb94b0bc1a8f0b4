/*
 * Runs the book from its first frame to its exit. startUp resets the pages and asks the store for
 * the saved spread, and the answer shows it. Each turn then changes Page_ and shows the spread
 * again. Page_ reaches the store after every turn on platform "i", and on the exit elsewhere.
 */
#include "shell/app_root.hpp"

#include <algorithm>
#include <optional>

#include "shell/navigation_bar.hpp"
#include "stage/numbers.hpp"
#include "stage/stage_error.hpp"

namespace zv::shell {

AppRoot::AppRoot(std::shared_ptr<const stage::Timeline> timeline, ShellEnvironment environment)
    : Clip(std::move(timeline)), env_(std::move(environment)), store_(env_.stores, env_.report) {
    setFrameScript(1, [this] { startUp(); });
}

AppRoot& AppRoot::of(const stage::DisplayObject& object) {
    for (const stage::DisplayObject* o = &object; o != nullptr; o = o->parent()) {
        if (auto* root = dynamic_cast<const AppRoot*>(o)) return const_cast<AppRoot&>(*root);
    }
    throw stage::StageError("'" + object.name() + "' is not on the book's root");
}

std::shared_ptr<stage::TextField> AppRoot::field(std::string_view name) const {
    return placedAs<stage::TextField>(name);
}

stage::ClipPtr AppRoot::page(std::string_view name) const { return placedAs<stage::Clip>(name); }

void AppRoot::startUp() {
    Page_ = 1;
    AndroidOrIos_ = env_.platformFlag;
    stop();
    StopAll();
    // Page_ must be set before this call: without a store the callback runs inside open(), and
    // with no stored value it shows Page_ as it stands.
    store_.open(env_.dataFolder / kStoreFile, [this](std::optional<double> stored) {
        if (stored) Page_ = *stored;
        LoageDetectPage(stage::toInt32(Page_));
    });
}

void AppRoot::StopAll() {
    for (const char* name : kPages) {
        auto p = page(name);
        p->removeAllChildren();
        p->gotoAndStop(1);
    }
}

void AppRoot::LoageDetectPage(std::int32_t pageNumber) {
    StopAll();
    // The clamp keeps the index into spreads valid: 0 shows page0_1_D and 7 shows page4_5_D. Page_
    // itself is not changed here.
    std::int32_t shown = std::clamp(pageNumber, 1, 3);
    field("m_Page")->setText(stage::numberToText(shown));
    static constexpr const char* spreads[] = {"page0_1_D", "page2_3_D", "page4_5_D"};
    page(spreads[shown - 1])->gotoAndPlay(1);
    spreadShown_ = true;
}

void AppRoot::turn(int step) {
    StopAll();
    // A step that is not taken still resets the pages and plays the current spread from its first
    // frame.
    if ((step > 0 && Page_ < 2) || (step < 0 && Page_ > 1)) {
        Page_ += step;
        field("m_TabNum")->setText("1");
    }
    LoageDetectPage(stage::toInt32(Page_));
    if (AndroidOrIos_ == "i") MainUpdateItemF();
}

void AppRoot::MainNextPageF() { turn(+1); }
void AppRoot::MainPreviousPageF() { turn(-1); }

void AppRoot::MainUpdateItemF() { store_.write(Page_, nullptr); }

void AppRoot::MainExitF() {
    if (AndroidOrIos_ == "i") return;
    // The callback runs on success and on failure alike, so a failed write does not hold up the
    // exit. False means that the store is not open and no answer will come.
    if (!store_.write(Page_, [this] { exitNow(); })) {
        exitNow();
        return;
    }
    if (env_.exitWithin)
        env_.exitWithin(kExitWait, "the store did not answer the exit's write in time; exiting without it");
}

void AppRoot::leaveBook() {
    if (spreadShown_ && AndroidOrIos_ != "i") MainExitF();
    else exitNow();
}

void AppRoot::screenChanged() {
    // The screen may change before the bar has been placed; its own setUp fits it then.
    if (wasPlaced("NavigationBar")) placedAs<NavigationBar>("NavigationBar")->AdjustScreen();
}

void AppRoot::exitNow() {
    if (env_.exit) env_.exit();
}

}  // namespace zv::shell
