#pragma once
// The page template that every question page and both spread menus carry. It
// starts the page each time the playhead enters frame 2, drives it on every display
// tick, cuts its timeline into sentences with a progress bar, steps it sentence by
// sentence from the transport buttons and the arrow keys, and fits or places it
// for its mode. A page class derives from it, overrides the page hooks it fills
// (the rest stay empty) and is bound to its authored page by name (page_classes.hpp).
// A question's class fills MultiMediaCode with its script, SelectTab with its tab
// report, StopFunction with endQuestion(its menu) and PreView with its title card; a
// spread menu's fills ChangeAlpha with showTabAlphas(...), SelectTab with its tab
// move and finishSetUp with its own start (stop, highlight, wire its tabs through
// onClick/onOver). Every page of the book fills the overlay and fast-step hooks alike.
//
// The page's fields (PageState) are public: the template, the page class, the
// controller link and the tests read and write them by name. Settings are the page's
// placed text fields, read with fieldInt, fieldReal and fieldText.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "player/page_environment.hpp"
#include "player/page_state.hpp"
#include "stage/clip.hpp"
#include "stage/text_field.hpp"

namespace zv::shell {
class AppRoot;
}
namespace zv::stage {
class Scheduler;
struct DisplayInfo;
}  // namespace zv::stage

namespace zv::player {

// The child name under which content places a page's preview picture.
inline constexpr const char* kPreviewPicture = "PreviewPicture";

class QuestionPlayer : public stage::Clip, public PageState {
public:
    QuestionPlayer(std::shared_ptr<const stage::Timeline> timeline, PageEnvironment environment);

    // Kept from start to start: the progress bar's layer.
    std::shared_ptr<stage::Container> BoxContainer;

    // Start: each time the playhead enters frame 2.
    void SecondFrameSetUp();
    void DoOnlyInFirstFrame();  // the per-start set-up
    void AdjustMobileScreen();  // phone fitting
    void AdjustScreen();        // desktop placement

    // Every display tick, from the first start on.
    void DoInEachFrame();
    void ClearQuestionAndAnswerBoxes();

    // Sentence table, progress bar, steps and keys.
    void CreateQuestionAndAnswerAndSeperatorBoxes();
    void UpdateSlider();
    void NextSentence();
    void PreviousSentence();
    void DoIfKeyboardDown(int keyCode);

    // The transport buttons' click handlers.
    void PauseF();
    void PlayF();
    void NextF();
    void PreviousF();
    void StopF();

    // Page hooks; a page class overrides those it fills. The same on every page of the
    // book: the overlays, what the closing frames do with them, and the controller's
    // fast steps (five sentences at a time).
    virtual void LoadLogo() {}
    virtual void LoadSite() {}
    virtual void CloseOverlays() {}
    virtual void FastNextSentence() {}
    virtual void FastPreviousSentence() {}
    virtual void MultiMediaCode() {}                                    // the question script
    virtual double SelectTab(double direction, std::int32_t tab);      // tab report or tab move
    virtual void PreView();                                             // the title card
    virtual void StopFunction() {}                                      // the stop hook
    virtual void ChangeAlpha() {}                                       // tab opacities
    virtual void LoopKadrKaghaz() {}                                    // the paper loop
    virtual std::string GptPreGptText() const;                          // the page's prompt from the book
    // Starts a read of the command file; the controller link fills it.
    virtual void ReadTextFile() {}

    // The page's settings and status fields: placed text fields.
    std::shared_ptr<stage::TextField> field(std::string_view name) const;
    std::string fieldText(std::string_view name) const;
    std::int32_t fieldInt(std::string_view name) const;
    double fieldReal(std::string_view name) const;
    void setFieldText(std::string_view name, std::string text);

    shell::AppRoot& root() const;
    // The display the root shows the page on (the stage's).
    stage::DisplayInfo& display() const;
    // The library that code draws art pieces from (numbers); nullptr when the host gives none.
    const stage::ArtSource* artSource() const { return env_.artSource; }
    // Whether the page has entered frame 2 since it last entered frame 1.
    bool startedSinceReset() const { return started_; }
    // Back to frame 2, playing, without a new start: the title card holds the page
    // at its start this way while it counts.
    void holdAtStart();

protected:
    // A spread menu's own steps after the common set-up.
    virtual void finishSetUp() {}
    // Each start, as the page's fields take their start values: a page class's own
    // state does the same.
    virtual void freshStart() {}

    // A question's stop hook: mark the question ended, show the bar's buttons,
    // empty and rewind the page and play `menuPage` on the root.
    void endQuestion(std::string_view menuPage);
    // A menu's tab-alpha hook: `selI` and the tab buttons dimmed in monitor view.
    void showTabAlphas(const std::vector<std::string_view>& tabButtons);

    // Handlers on the page's placed buttons; once per routine name and button.
    void onClick(std::string_view button, std::string routine, std::function<void()> handler);
    void onOver(std::string_view button, std::string routine, std::function<void()> handler);

    const PageEnvironment& environment() const { return env_; }

    void frameEntered(int frame) override;

private:
    bool onRoot() const;
    void registerRoutines();
    void resetFields();
    void wireTransportButtons();
    stage::ObjectPtr chooseTrack() const;
    void goToSentenceFrame(int frame);
    void applyPlacement();
    stage::Scheduler& scheduler() const;

    PageEnvironment env_;
    bool started_ = false;
    bool holding_ = false;  // inside holdAtStart
    int heldEntries_ = 0;   // entries of frame 2 made by holdAtStart, each owed one skipped start
};

}  // namespace zv::player
