/*
 * Checks the authored prompts and collects them by page name. checkPrompts first requires a prompt
 * on each template page, then tests how each question's prompt ends, and throws at the first
 * fault.
 */
#include "content/prompt_texts.hpp"

#include "content/question_frames.hpp"
#include "content/template_objects.hpp"

namespace zv::content {

void checkPrompts(const book::Book& book) {
    for (std::string_view page : templatePages()) {
        const book::TimelineDescription& desc = book.desc(page);
        if (!desc.prompt)
            throw book::AuthoredError(desc.place.file, desc.place.path.empty() ? "prompt" : desc.place.path + ".prompt",
                                      "the page '" + std::string(page) +
                                          "' has no prompt; every page with the page template answers the "
                                          "status line with one");
    }
    for (const QuestionFrames* q : allQuestionFrames()) {
        const book::TimelineDescription& desc = book.desc(q->page);
        // Dereferencing relies on the loop above having found this prompt, so every question's
        // page has to be among templatePages().
        const std::string& prompt = *desc.prompt;
        // The size test comes first because the unsigned subtraction would wrap on a shorter
        // prompt. The match is exact, including the request's trailing space.
        const bool closes = prompt.size() >= kClosingRequest.size() &&
                            std::string_view(prompt).substr(prompt.size() - kClosingRequest.size()) == kClosingRequest;
        if (!closes)
            throw book::AuthoredError(desc.promptPlace.file, desc.promptPlace.path,
                                      "the prompt of question " + std::to_string(q->question) + " ('" +
                                          std::string(q->page) + "') does not end with the closing request \"" +
                                          std::string(kClosingRequest) + "\"");
    }
}

std::map<std::string, std::string, std::less<>> promptTexts(const book::Book& book) {
    std::map<std::string, std::string, std::less<>> prompts;
    for (const auto& placed : book.desc(book.rootSymbol()).objects) {
        const book::ObjectDescription& o = *placed.object;
        if (o.kind != book::AuthoredKind::Clip || !book.hasSymbol(o.symbol)) continue;
        // The key is the placed object's name, not its symbol; a page without a prompt gets no
        // entry, and a repeated name keeps the later prompt.
        if (const auto& prompt = book.desc(o.symbol).prompt) prompts[o.name] = *prompt;
    }
    return prompts;
}

}  // namespace zv::content
