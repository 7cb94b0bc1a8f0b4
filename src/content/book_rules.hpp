#pragma once
// What the book's behaviour takes for granted of its content, checked once the
// book is loaded: the template pages' common objects and settings, marker pairs
// in order, the question timelines long enough for their scripts, labels that cut
// each question into the sentences that its tabs' variants play, and the pages'
// prompts (prompt_texts.hpp), and the placed objects that the question scripts move
// standing on the frames where they move them. A fault is a book::AuthoredError in the loader's
// one-line form (file: place: what).

#include <filesystem>
#include <string_view>
#include <vector>

#include "book/authored_book.hpp"
#include "content/question_frames.hpp"

namespace zv::content {

void checkBookRules(const book::Book& book);

// The placed objects that the question scripts move, every question's in order.
const std::vector<MovedObject>& movedObjects();

// loadBook followed by checkBookRules: what the app loads.
book::Book loadCheckedBook(const std::filesystem::path& folder, std::string_view edition,
                           book::ClipFactory factory = {});

// Whether a label is a sentence label of explanation variant v: its last character
// is the digit of v, v + 1 or v + 2.
bool isSentenceLabel(std::string_view name, int variant);

// The digit that a sentence label on `frame` ends in, so that each variant's
// sentences leave out what its skips jump over: '0' in a stretch that variant 1
// skips, '1' in a stretch that only variant 2 skips, '2' elsewhere.
char sentenceDigitAt(const QuestionFrames& question, int frame);

}  // namespace zv::content
