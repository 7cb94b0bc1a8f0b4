#pragma once
// The fields of one page that carries the page template, with their start values.
// Every start of the page assigns a fresh PageState, so the default member
// initializers below are the start values; what a start keeps lives on the page
// class itself (QuestionPlayer), not here.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "stage/geometry.hpp"
#include "stage/graphics.hpp"
#include "stage/text_field.hpp"

namespace zv::player {

// The sentences of one explanation variant, cut from the page's frame labels.
struct SentenceTable {
    std::uint32_t NumberOfLabels = 0;
    std::vector<int> BeginFrame;                // each sentence's label frame
    std::vector<int> EndFrame;                  // the frame of the label after it
    std::vector<std::string> LabelNameFrame;    // each sentence's label name
    std::vector<int> LabelNumberFrame;          // its label's place among all labels
    double TotalFrames = 1;                     // 1 plus the summed sentence lengths
};

struct PageState : SentenceTable {
    // Mode, type and side.
    double MMobile = 0;  // 1 when the page started in mobile mode
    double Type = 0;     // 1..5 from the first letter of m_Type (L R B P E), else 0
    double PlayingMode = 0;
    double Left = 1;  // 0 only while the hosting program makes the page the right copy
    double I_TotalFrames = 0;  // the last question frame
    double M_TrigerStop = 0;   // the question has ended
    double M_PreView = 0;      // the page holds a preview picture
    double BeInFirstFrame = 60;

    // Content region and desktop placement.
    double leftSide = 0, rightSide = 0, upSide = 0, downSide = 0;
    std::int32_t hashie = 0;  // the margin of phone fitting
    double wRes = 0, hRes = 0;
    double X = 0, Y = 0, W = 0, H = 0;      // computed by the last placement
    double Xs = 0, Ys = 0, Ws = 0, Hs = 0;  // applied by the last placement

    // The command record read last.
    double XL = 0, YL = 0, XR = 0, YR = 0;
    double B1 = 0, B2 = 0, B3 = 0, B4 = 0;
    double Du = 0, Jahat = 0, ReportedTabN = 0, LoopKaghaz = 0, DirectView = 0, LanguageN = 0;
    double ReportedDuTime = 0, ReportedJahatTime = 0;
    std::string LogoAndSitePrePath;
    double RunOnLineClass = 0, SpinChange = 0;
    double RL = 0, RR = 0, RunPlayVideo = 0, TirvoTime = 0;
    std::string Text17;

    // Stamps, states and the explanation variant.
    double OldDuTime = 0, OldJahatTime = 0, ReplyBackDuTime = 0, ReplyBackJahatTime = 0;
    double TextLoaded = 0;    // 0 nothing read, 1 a record read, 2 the desktop build done
    double PlayingState = 1;  // 1 playing, 2 paused by the controller, 3 held at the start
    double TabN = 0;
    std::string LanguageStr;
    double ExplainType = 0;

    // Track position (the sentence table is the base).
    double CurrentFrame = -1;
    double CurrentLabelNumber = 1;
    std::uint32_t Orange = 0xFF854D, Blue = 0x00CCFF, Brown = 0xA15F5D;

    // Status values, refreshed when a status line is built.
    double Light = 0, ActiveEtminan = 0, XBkaghaz = 0, XEkaghaz = 0, YBkaghaz = 0, YEkaghaz = 0;
    double XLmin = 0, XLmax = 0, YLmin = 0, YLmax = 0, XRmin = 0, XRmax = 0, YRmin = 0, YRmax = 0;
    double Yeknavakhti = 0;
    double xBeamBUr = 0, xBeamFUr = 0, xBeamBUw = 0, xBeamFUw = 0;
    double yBeamBUr = 0, yBeamFUr = 0, yBeamBUw = 0, yBeamFUw = 0;
    double xBeamBDr = 0, xBeamFDr = 0, xBeamBDw = 0, xBeamFDw = 0;
    double yBeamBDr = 0, yBeamFDr = 0, yBeamBDw = 0, yBeamFDw = 0;
    double beamPicsUr = 0, beamPicsDr = 0, beamPicsUw = 0, beamPicsDw = 0;
    double rightVw = 0, leftVw = 0, downVw = 0, upVw = 0, rightVr = 0, leftVr = 0, downVr = 0, upVr = 0;
    double AutoLight = 0, Bulb = 0;
    double XLinit = 0, YLinit = 0, XRinit = 0, YRinit = 0;
    double TabNum = 0, TabNumG = 0, DisplayState = 0, MouseState = 0, TimeState = 0;
};

// The page type of an m_Type text: L 1, R 2, B 3, P 4, E 5, anything else 0.
double pageTypeOf(std::string_view mType);

}  // namespace zv::player
