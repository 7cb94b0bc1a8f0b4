#include "link/controller_link.hpp"

#include <algorithm>
#include <memory>

#include "link/command_record.hpp"
#include "link/record_positions.hpp"
#include "link/status_line.hpp"
#include "services/clipboard.hpp"
#include "services/clock.hpp"
#include "services/file_reader.hpp"
#include "stage/display_info.hpp"
#include "stage/numbers.hpp"
#include "stage/stage_error.hpp"

namespace zv::link {
namespace {


void storeRecord(player::QuestionPlayer& page, const CommandRecord& record) {
    for (std::size_t k = 1; k <= 23; ++k)
        if (auto field = recordPositions()[k].field) page.*field = record.number(k);
    page.Text17 = record.text(17);
    page.LogoAndSitePrePath = record.text(20);

    if (page.Type != 3 && page.fieldInt("m_MultiExplainType") == 1 && page.currentFrame() == 1) {
        page.ExplainType = record.number(24);
        page.setFieldText("m_ExplainType", stage::numberToText(page.ExplainType));
    }
    if (page.Type != 3) {
        page.TabNumG = record.number(25);
        page.setFieldText("m_TabNumG", stage::numberToText(page.TabNumG));
    }
    page.TirvoTime = record.number(26);
}

void showLanguage(player::QuestionPlayer& page) {
    struct Language {
        const char* layer;
        const char* word;
    };
    static constexpr Language kLanguages[] = {{"EnglishText", "english"}, {"PersianText", "persian"},
                                              {"ArabicText", "arabic"}};
    const std::int32_t code = stage::toInt32(page.LanguageN);
    if (code < 1 || code > 3) return;
    page.placed(kLanguages[code - 1].layer)->setVisible(true);
    page.LanguageStr = kLanguages[code - 1].word;
}

// A frame that a command names, brought onto the timeline: outside it, the nearest end.
int onTimeline(const player::QuestionPlayer& page, std::int64_t frame) {
    return static_cast<int>(std::clamp<std::int64_t>(frame, 1, page.totalFrames()));
}

// The playing state that a movement code sets before its action; 0 leaves it.
double playingStateOf(std::int32_t code) {
    if (code == 2) return 2;
    if (code == 7) return 3;
    if ((code >= 1 && code <= 6) || (code >= 2000 && code <= 99999)) return 1;
    return 0;
}

void runMovement(player::QuestionPlayer& page) {
    const std::int32_t code = stage::toInt32(page.Du);
    if (double state = playingStateOf(code)) page.PlayingState = state;
    switch (code) {
        case 1:
            // Both refusal flags set: no play, though the state says playing.
            if (page.fieldInt("LoopKaghazV") == 0 || page.fieldInt("TozihPayeeeV") == 0) page.play();
            return;
        case 2: page.stop(); return;
        case 3: page.PreviousSentence(); return;
        case 4: page.NextSentence(); return;
        case 5: page.FastPreviousSentence(); return;
        case 6: page.FastNextSentence(); return;
        case 7: page.gotoAndStop(onTimeline(page, 5)); return;
        default: break;
    }
    // The tab moved to is not kept: the tab of the last tab command stays.
    if (code >= 1000 && code <= 1499) page.SelectTab(0, code - 1000);
    else if (code >= 2000 && code <= 99999) {
        // Played from the last frame, the timeline would go on to frame 1 and start
        // the page anew, and that start would run the command again: the last frame
        // (and every target past it) stands stopped, as the desktop loop stops a
        // page that plays into it.
        const int frame = onTimeline(page, code - 2000);
        if (frame == page.totalFrames()) page.gotoAndStop(frame);
        else page.gotoAndPlay(frame);
    }
}

void applyViewRules(player::QuestionPlayer& page) {
    page.setFieldText("DirectViewV", stage::numberToText(page.DirectView));
    const std::int32_t view = page.fieldInt("DirectViewV");
    stage::DisplayInfo& display = page.display();
    const std::string type = page.fieldText("m_Type");
    bool held = false;
    if (view == 0) {
        page.setFieldText("LoopKaghazV", stage::numberToText(page.LoopKaghaz));
        display.backgroundColor = 0x000000;
        const double beams[] = {page.B1, page.B2, page.B3, page.B4};
        for (int i = 0; i < 4; ++i) page.placed("Beam" + std::to_string(i + 1))->setVisible(beams[i] == 1);
        held = (stage::firstLetterIs(type, 'R') && page.Left == 1) || (stage::firstLetterIs(type, 'L') && page.Left == 0);
    } else if (view == 1) {
        page.setFieldText("LoopKaghazV", "0");
        const bool dark = page.fieldInt("TozihPayeeeV") == 1;
        display.backgroundColor = dark ? 0x000000 : 0xFFFFFF;
        page.placed("backgroundS")->setVisible(!dark);
        held = page.Left == 0;
    }
    // Nothing ever releases a held page but its next start from frame 1.
    if (held) page.setFieldText("StopSoundV", "1");
}

}  // namespace

void OnLoadedTextFile(player::QuestionPlayer& page) {
    if (page.ReportedDuTime != page.OldDuTime) {
        page.OldDuTime = page.ReportedDuTime;
        runMovement(page);
        page.ReplyBackDuTime = page.ReportedDuTime;
    }
    if (page.ReportedJahatTime != page.OldJahatTime) {
        page.OldJahatTime = page.ReportedJahatTime;
        page.TabN = page.SelectTab(page.Jahat, stage::toInt32(page.ReportedTabN));
        page.ReplyBackJahatTime = page.ReportedJahatTime;
    }
    applyViewRules(page);
    page.AdjustScreen();
    page.ChangeAlpha();
}

void takeRecord(player::QuestionPlayer& page, std::string_view text) {
    storeRecord(page, CommandRecord::split(text));
    showLanguage(page);
    OnLoadedTextFile(page);
    if (page.TextLoaded == 0) page.TextLoaded = 1;
}

void ReadTextFile(player::QuestionPlayer& page, const player::PageEnvironment& environment) {
    auto files = environment.files.lock();
    if (!files) return;
    // A completion that finds its page gone is dropped; one that comes after a new
    // start of the page is taken by that start.
    std::weak_ptr<stage::DisplayObject> weak = page.weak_from_this();
    files->read(kCommandFile, kCommandFileCap, [weak](const std::string& text) {
        // An empty file is what a controller that rewrites the file in place leaves
        // between emptying it and writing: no record yet, so nothing is applied (its
        // positions would all read 0 and the stamps with them, so that the next
        // whole record would repeat its commands). A later poll takes the record.
        if (text.empty()) return;
        if (auto alive = weak.lock()) takeRecord(static_cast<player::QuestionPlayer&>(*alive), text);
    });
}

void CopyToClipboard(player::QuestionPlayer& page, const player::PageEnvironment& environment) {
    auto clock = environment.clock.lock();
    auto clipboard = environment.clipboard.lock();
    if (!clock || !clipboard) throw stage::StageError("the status line needs the clock and the clipboard");
    std::string line = statusLine(page, clock->now(), page.display().displaySize);
    clipboard->replace(line);
}

void ExternalCallFunction(player::QuestionPlayer& page, const player::PageEnvironment& environment) {
    // A page between starts holds no start's fields.
    if (!page.startedSinceReset()) return;
    if (page.fieldInt("MobileV") != 0) return;
    ReadTextFile(page, environment);
    page.setFieldText("m_Left", stage::numberToText(page.Left));
    if (page.TextLoaded > 0) OnLoadedTextFile(page);
    if (page.fieldInt("StopSoundV") == 0) CopyToClipboard(page, environment);
}

}  // namespace zv::link
