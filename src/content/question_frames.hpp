#pragma once
// The frames that each question script relies on: its skip ranges and the frame
// windows of its elements. One table per question; the scripts and the content
// checks read the same tables, and a question with a drawing script takes its
// windows from the script's elements.

#include <string>
#include <string_view>
#include <vector>

namespace zv::content {

struct FrameRange {
    int first = 0;
    int last = 0;  // inclusive
};

// With explanation variant `variant`, frames first..target-1 are skipped: the script
// sends the page to `target` and plays.
struct SkipRange {
    int variant = 0;
    int first = 0;
    int target = 0;
};

struct ElementWindow {
    std::string element;  // the drawing or placed object, as "circle 2", "S2_3_4"
    std::vector<FrameRange> frames;
};

struct QuestionFrames {
    int question = 0;  // 1 to 10
    std::string_view page;
    std::vector<SkipRange> skips;  // in the order the script tests them
    std::vector<ElementWindow> windows;
};

const QuestionFrames& question1Frames();
const QuestionFrames& question2Frames();
const QuestionFrames& question3Frames();
const QuestionFrames& question4Frames();
const QuestionFrames& question5Frames();
const QuestionFrames& question6Frames();
const QuestionFrames& question7Frames();
const QuestionFrames& question8Frames();
const QuestionFrames& question9Frames();
const QuestionFrames& question10Frames();

// Questions 1 to 10 in order.
const std::vector<const QuestionFrames*>& allQuestionFrames();
// The table of a question page, or nullptr.
const QuestionFrames* questionFramesOf(std::string_view page);

}  // namespace zv::content
