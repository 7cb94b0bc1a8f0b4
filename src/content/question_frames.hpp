#pragma once
// The frames that each question script relies on: its skip ranges, the frame
// windows of its elements and the frames on which it moves placed objects. The
// scripts and the content checks read the same tables, which the register of the
// book's pages (book_register.hpp) derives from its rows and the scripts.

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

// A placed object that a question's script moves (or, not a marker, restacks), and
// the frames on which it does: it must stand on them.
struct MovedObject {
    std::string_view page{};  // the register fills it in
    std::string_view object{};
    std::string_view mover{};  // what moves it, for the message
    std::vector<FrameRange> frames{};
    bool marker = true;  // a marker must be a marker; anything else any kind
};

struct QuestionFrames {
    int question = 0;  // 1 to 10
    std::string_view page;
    std::vector<SkipRange> skips;  // in the order the script tests them
    std::vector<ElementWindow> windows;
    std::vector<MovedObject> moves;
};

// Questions 1 to 10 in order.
const std::vector<const QuestionFrames*>& allQuestionFrames();
// The table of question 1 to 10; a std::out_of_range for any other number.
const QuestionFrames& questionFrames(int question);
// The table of a question page, or nullptr.
const QuestionFrames* questionFramesOf(std::string_view page);

}  // namespace zv::content
