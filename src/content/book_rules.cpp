/*
 * Checks a loaded book against what the page code expects of it: which objects stand where, of
 * which kind, and how labels, skips and frames fit together. The first broken rule throws an
 * AuthoredError carrying the file and path of the authored value, so one run reports one fault.
 * Small helpers find symbols and objects and test their spans, and the larger checks are built
 * from them. checkBookRules runs these in a fixed order, shared clips first and questions late,
 * and loadCheckedBook hands out a book only after they pass.
 */
#include "content/book_rules.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/prompt_texts.hpp"
#include "content/question_script.hpp"
#include "content/tab_tables.hpp"
#include "content/template_objects.hpp"
#include "shell/view_mode_decoration.hpp"
#include "stage/numbers.hpp"

namespace zv::content {
namespace {

using book::AuthoredError;
using book::AuthoredKind;
using book::PlacedDescription;
using book::SourcePlace;
using book::TimelineDescription;

// Never returns, which is why callers go on to use a pointer or iterator right after the test that
// calls it.
[[noreturn]] void fail(const SourcePlace& place, const std::string& what) {
    throw AuthoredError(place.file, place.path, what);
}

// Extends a path by one key: "objects" under an empty path stays "objects", and under "a.b" it
// becomes "a.b.objects".
SourcePlace field(const SourcePlace& place, std::string_view key) {
    return {place.file,
            place.path.empty() ? std::string(key) : place.path + "." + std::string(key)};
}

std::string str(std::string_view s) {
    return std::string(s);
}

// Asks hasSymbol first, so that a missing symbol is reported at the book file's symbol list.
const TimelineDescription& symbolOf(const book::Book& book, std::string_view symbol) {
    if (!book.hasSymbol(symbol))
        fail({book.bookFile(), "symbols"}, "the book has no symbol '" + str(symbol) + "'");
    return book.desc(symbol);
}

// An empty kind accepts any object. A missing object is reported at the timeline's object list, a
// wrong kind at the object itself. The result refers into the book's description and must not
// outlive it.
const PlacedDescription& require(const TimelineDescription& desc, std::string_view name,
                                 std::optional<AuthoredKind> kind, const std::string& why) {
    const PlacedDescription* p = desc.object(name);
    if (!p) fail(field(desc.place, "objects"), "'" + str(name) + "' is missing; " + why);
    if (kind && p->object->kind != *kind)
        fail(p->object->place, "'" + str(name) + "' is a " +
                                   str(book::authoredKindName(p->object->kind)) +
                                   "; it must be a " + str(book::authoredKindName(*kind)));
    return *p;
}

// Code reads the object on `frame` of its timeline: an object that is not placed
// there would fail in every tick.
void standsOn(const PlacedDescription& p, int frame, const std::string& reader) {
    // Both ends of the span count: an object on frames 2..10 stands on 2 and on 10.
    if (p.firstFrame <= frame && frame <= p.lastFrame) return;
    fail(p.spanPlace, "'" + p.object->name + "' stands on frames " + std::to_string(p.firstFrame) +
                          ".." + std::to_string(p.lastFrame) + "; " + reader + " on frame " +
                          std::to_string(frame));
}

// A right marker to the right of its left one (or a lower marker below its upper
// one), compared as whole numbers as the fitting reads them.
void requireOrder(const TimelineDescription& desc, std::string_view low, std::string_view high,
                  bool vertical) {
    const auto& a = require(desc, low, AuthoredKind::Marker, "the screen fitting reads it");
    const auto& b = require(desc, high, AuthoredKind::Marker, "the screen fitting reads it");
    double va = vertical ? a.object->y : a.object->x;
    double vb = vertical ? b.object->y : b.object->x;
    // Truncation drops the fraction, so markers at 100.2 and 100.9 are both 100 and fail although
    // the second lies further right. Equal positions fail as well.
    if (std::trunc(vb) <= std::trunc(va)) {
        std::string axis = vertical ? "y" : "x";
        fail(b.object->place, "'" + str(high) + "' at " + axis + " " + stage::numberToText(vb) +
                                  " is not " + (vertical ? "below" : "to the right of") + " '" +
                                  str(low) + "' at " + axis + " " + stage::numberToText(va));
    }
}

void checkRoot(const book::Book& book) {
    const TimelineDescription& root = symbolOf(book, book.rootSymbol());
    // The root stops on its first frame and reads everything there.
    const std::string reader = "the root reads it";
    for (auto n : {"ButtonV", "DirectViewV", "m_ExplainType", "m_Mobile", "m_Page", "m_TabNum"})
        standsOn(require(root, n, AuthoredKind::Text, "it is a shared field of the root"), 1,
                 reader);
    // The third spread is added by hand because it stands on the root like the others but is not
    // among the template pages; checkThirdSpread covers its content.
    std::vector<std::string_view> pages = templatePages();
    pages.push_back("page4_5_D");
    for (auto page : pages) {
        const auto& p =
            require(root, page, AuthoredKind::Clip, "the root shows and resets every page");
        // The other checks look a page's symbol up by the page's name. If the instance played
        // another symbol, they would test a timeline that is never shown.
        if (p.object->symbol != page)
            fail(field(p.object->place, "symbol"), "the page '" + str(page) +
                                                       "' plays the symbol '" + p.object->symbol +
                                                       "'; it must play its own");
        standsOn(p, 1, reader);
    }
    standsOn(
        require(root, "NavigationBar", AuthoredKind::Clip, "the root carries the navigation bar"),
        1, "the root shows it");
}

// The fitting markers, read on the frame where the clip's code stops.
void checkFitted(const TimelineDescription& desc, int frame, const std::string& reader) {
    // Existence, kind and span are settled for all six markers before their positions are
    // compared. The frame differs by clip: 1 for the bar, 2 for the third spread.
    for (auto n : {"LeftShow", "RightShow", "LeftShowK", "RightShowK", "UpShow", "DownShow"})
        standsOn(require(desc, n, AuthoredKind::Marker, "the screen fitting reads it"), frame,
                 reader);
    requireOrder(desc, "LeftShow", "RightShow", false);
    requireOrder(desc, "LeftShowK", "RightShowK", false);
    requireOrder(desc, "UpShow", "DownShow", true);
}

void checkBar(const book::Book& book) {
    const TimelineDescription& bar = symbolOf(book, "NavigationBar");
    // The bar stops on its first frame and reads everything there.
    const std::string reader = "the bar reads it";
    for (auto n : {"b_NextPage", "b_PreviousPage", "B_Exit"})
        standsOn(require(bar, n, AuthoredKind::Button, "the bar wires it"), 1, reader);
    standsOn(require(bar, "m_P", AuthoredKind::Text, "the bar shows the spread number in it"), 1,
             reader);
    checkFitted(bar, 1, reader);
}

void checkThirdSpread(const book::Book& book) {
    const TimelineDescription& spread = symbolOf(book, "page4_5_D");
    require(spread, "background", std::nullopt, "the third spread shows it");
    checkFitted(spread, 2, "the third spread reads it");  // it stops on frame 2
}

void checkDecorations(const book::Book& book) {
    for (const auto& symbol : book.symbols()) {
        std::string child;
        double dimmedAlpha = 1;
        // The lookup fills in the child's name for a symbol that has a decoration; symbols without
        // one are skipped. The opacity it also returns plays no part in the check.
        if (!shell::ViewModeDecoration::lookup(symbol, child, dimmedAlpha)) continue;
        standsOn(require(book.desc(symbol), child, std::nullopt, "the decoration dims it"), 1,
                 "the decoration dims it");
    }
}

void checkTemplatePage(const book::Book& book, std::string_view page) {
    const TimelineDescription& desc = symbolOf(book, page);
    // Tested first, since every later rule of this function assumes the template's objects.
    if (desc.baseFile != kTemplateFile)
        fail(field(desc.place, "base"),
             "the page carries the page template: it builds on '" + str(kTemplateFile) + "'");
    for (const auto& t : templateObjects()) {
        const PlacedDescription* p = desc.object(t.name);
        // An optional object may be absent, but once present it must meet the same kind and span
        // as a required one. A required one that is absent goes on to require, which reports it.
        if (!p && !t.required) continue;
        const PlacedDescription& placed =
            require(desc, t.name, t.kind, "every page with the page template carries it");
        // The span must match exactly. On a page of 1500 frames only 2..1500 passes; ending at
        // 1499 fails.
        if (placed.firstFrame != 2 || placed.lastFrame != desc.frames)
            fail(placed.spanPlace,
                 "'" + str(t.name) + "' stands on frames " + std::to_string(placed.firstFrame) +
                     ".." + std::to_string(placed.lastFrame) +
                     "; every page with the page template carries it from frame 2 to its last, " +
                     std::to_string(desc.frames));
    }
    // The loop above covers the template's objects only; this one extends the blank first frame to
    // whatever else the page places.
    for (const auto& p : desc.objects)
        if (p.firstFrame < 2)
            fail(p.spanPlace,
                 "'" + p.object->name + "' stands on frame 1, the blank frame of a reset page");
    // The monitor and mobile views each have their own set of side markers, so each set is ordered
    // separately.
    requireOrder(desc, "LeftSideMonitor", "RightSideMonitor", false);
    requireOrder(desc, "UpSideMonitor", "DownSideMonitor", true);
    requireOrder(desc, "LeftSideMobile", "RightSideMobile", false);
    requireOrder(desc, "UpSideMobile", "DownSideMobile", true);
}

// The relative luminance of an sRGB colour, and the contrast of two, as the web's
// accessibility guidelines measure them.
double luminance(std::uint32_t rgb) {
    // Turns one byte of the colour into linear light, 0 for 0 and 1 for 255. The formula is linear
    // near black and a power curve above it.
    auto channel = [](std::uint32_t c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The colour is packed with red in the high byte, then green, then blue; the weights add up to
    // 1, so white has luminance 1.
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}

double contrast(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    // Taking the larger luminance on top makes the order of the arguments irrelevant. Black and
    // white give 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string hex(std::uint32_t rgb) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "#";
    // Six digits from the highest down, so leading zeros are kept and 0x00FF80 becomes "#00FF80".
    // Bits above the lowest 24 are ignored.
    for (int shift = 20; shift >= 0; shift -= 4) s += digits[(rgb >> shift) & 0xF];
    return s;
}

// Beneath a page's texts lies, by view, the page's backdrop in the page colour (a
// phone; the monitor view) or the black display (the device view; the monitor view
// with TozihPayeeeV 1). Every text that can show reads on both. A text authored
// invisible is a setting or a status field, which nothing shows.
void checkTextContrast(const book::Book& book, std::string_view page) {
    const struct {
        std::uint32_t colour;
        const char* what;
    } beneath[] = {{book.background(), "the page colour (a phone, the monitor view)"},
                   {0x000000, "the black of the device view"}};
    // One colour has to pass against both grounds. On black it needs a luminance of at least
    // 0.175, since (0.175 + 0.05) / 0.05 = 4.5, so a very dark text fails whatever the page colour
    // is.
    auto reads = [&](std::uint32_t colour, const SourcePlace& place, const std::string& what) {
        for (const auto& b : beneath)
            if (contrast(colour, b.colour) < 4.5)
                fail(place, what + " " + hex(colour) + " does not read on " + b.what + " " + hex(b.colour) +
                                ": a text needs a contrast of 4.5:1");
    };
    // A std::function, so that the lambda can call itself for nested children. Only a text's own
    // visible flag exempts it: children of an invisible parent are still visited.
    std::function<void(const book::ObjectDescription&)> visit = [&](const book::ObjectDescription& o) {
        if (o.kind == AuthoredKind::Text && o.visible) reads(o.textColor, field(o.place, "color"), "the text colour");
        for (const auto& c : o.children) visit(*c);
    };
    const TimelineDescription& desc = symbolOf(book, page);
    for (const auto& p : desc.objects) visit(*p.object);
    // The numbers that the question's script writes in Persian digits are texts too.
    if (const QuestionScript* script = questionScriptOf(page))
        for (const Element& e : script->elements)
            for (const Drawing& d : e.drawings)
                if (const auto* n = std::get_if<PersianNumberDrawing>(&d))
                    reads(n->tintColor, field(desc.place, "script"),
                          "number drawing " + std::to_string(n->index) + ": the tint");
    // The contrast with the page colour above assumes a backdrop in that colour. A page without
    // this object passes.
    if (const PlacedDescription* bg = desc.object("backgroundS"); bg && !bg->object->backdrop)
        fail(bg->object->place, "'backgroundS' is the page's backdrop: give it \"backdrop\": true");
}

void checkMenus(const book::Book& book) {
    // Button and caption names come from the same tab tables that the menus use, so a tab added
    // there is checked here without further code.
    for (const auto* menu : spreadMenus()) {
        const TimelineDescription& desc = symbolOf(book, menu->page);
        for (const auto& t : menu->tabs) {
            require(desc, t.button, AuthoredKind::Button, "its menu wires it");
            require(desc, t.caption, std::nullopt, "its menu sizes it");
        }
        require(desc, "selI", std::nullopt, "the menu frames the current tab with it");
    }
}

// A placed object that a question script moves stands on every frame it is moved on;
// off its span the script would move an instance that is not shown.
void checkMovedObjects(const book::Book& book) {
    for (const auto& m : movedObjects()) {
        const TimelineDescription& desc = symbolOf(book, m.page);
        const std::string why =
            "the question's " + str(m.mover) + (m.marker ? " moves it" : " brings it to the front");
        // Only a moved marker has to be of a given kind; an object that is brought to the front
        // may be any.
        const PlacedDescription& p = require(
            desc, m.object, m.marker ? std::optional(AuthoredKind::Marker) : std::nullopt, why);
        // The whole range has to lie within the span, overlap is not enough: an object on frames
        // 12..40 fails for a move on 10..20.
        for (const auto& r : m.frames)
            if (r.first < p.firstFrame || r.last > p.lastFrame)
                fail(p.spanPlace, "'" + str(m.object) + "' stands on frames " +
                                      std::to_string(p.firstFrame) + ".." +
                                      std::to_string(p.lastFrame) + "; " + why + " on frames " +
                                      std::to_string(r.first) + ".." + std::to_string(r.last));
    }
}

// The steps build on one another: the label count makes the first and last label readable, the
// closing label fixes the last question frame, that frame bounds the skips and windows, and only
// then are the label names judged by variant.
void checkQuestion(const book::Book& book, const QuestionFrames& q) {
    const TimelineDescription& desc = symbolOf(book, q.page);
    const auto& labels = desc.labels;
    const std::string page = str(q.page);
    const SourcePlace labelsPlace = field(desc.place, "labels");
    // The code below reads the first and last label and searches up to the one before the last,
    // all of which needs this minimum.
    if (labels.size() < 2) fail(labelsPlace, "a question has sentence labels and a closing label");
    if (labels.front().label.frame < 3)
        fail(field(labels.front().place, "frame"),
             "the first label stands on frame " + std::to_string(labels.front().label.frame) +
                 "; a question's first label is on frame 3 or later");

    // The closing label ends the last sentence and is no sentence label itself.
    const auto& closing = labels.back();
    char lastChar = closing.label.name.back();
    // Digits 1 to 3 mark sentences of variant 1 and 2 to 4 those of variant 2, while 0 is the
    // digit sentenceDigitAt asks for where variant 1 skips. The closing label must fall under none
    // of these.
    if (lastChar >= '0' && lastChar <= '4')
        fail(field(closing.place, "name"),
             "the last label '" + closing.label.name +
                 "' would be a sentence label; close the timeline with a label that "
                 "ends in none of the digits 0 to 4");
    const PlacedDescription& total =
        require(desc, "i_TotalFrames", AuthoredKind::Text, "it holds the last question frame");
    // The frame is authored twice, as text and through the closing label, and the two must agree:
    // with the closing label on frame 1200 the text has to read 1199.
    int lastQuestionFrame = stage::readInt(total.object->text);
    if (lastQuestionFrame != closing.label.frame - 1)
        fail(field(total.object->place, "text"),
             "i_TotalFrames reads " + std::to_string(lastQuestionFrame) +
                 "; the last question frame is " + std::to_string(closing.label.frame - 1) +
                 ", the frame before the closing label '" + closing.label.name + "'");
    if (desc.frames <= lastQuestionFrame)
        fail(field(desc.place, "frames"),
             "the timeline has no closing frames after its last question frame " +
                 std::to_string(lastQuestionFrame));

    // The script's frames lie in the question frames.
    for (const auto& s : q.skips) {
        // Landing exactly on the last question frame is allowed. Both limits are tested so that
        // the message can name the one that was passed.
        if (s.target > desc.frames || s.target > lastQuestionFrame)
            fail(field(desc.place, "frames"),
                 "the skip of variant " + std::to_string(s.variant) + " to frame " +
                     std::to_string(s.target) + " lies beyond " +
                     (s.target > desc.frames
                          ? "the timeline's " + std::to_string(desc.frames) + " frames"
                          : "the last question frame " + std::to_string(lastQuestionFrame)));
    }
    // Window ranges include their last frame, so a range may end on the last question frame
    // itself.
    for (const auto& w : q.windows)
        for (const auto& r : w.frames)
            if (r.last > lastQuestionFrame)
                fail(field(desc.place, "frames"),
                     "the frames " + std::to_string(r.first) + ".." + std::to_string(r.last) +
                         " of " + str(w.element) + " reach beyond the last question frame " +
                         std::to_string(lastQuestionFrame));

    // A label at every skip start and target, each label ending in the digit of its stretch.
    for (const auto& s : q.skips) {
        // A skip has to begin and land on a label, so both of its ends are looked up; the label's
        // name does not matter at this point.
        for (int f : {s.first, s.target}) {
            bool found = std::any_of(labels.begin(), labels.end(),
                                     [&](const auto& l) { return l.label.frame == f; });
            if (!found)
                fail(labelsPlace, "no label on frame " + std::to_string(f) +
                                      ", where a skip of variant " + std::to_string(s.variant) +
                                      " begins or lands; each skip range starts and "
                                      "ends a sentence");
        }
    }
    // Stops before the closing label, which was required above to end in none of these digits.
    for (std::size_t i = 0; i + 1 < labels.size(); ++i) {
        const auto& l = labels[i];
        char want = sentenceDigitAt(q, l.label.frame);
        if (l.label.name.back() != want) {
            std::string why = want == '0'   ? "variant 1 skips it"
                              : want == '1' ? "only variant 2 skips it"
                                            : "every variant plays it";
            fail(field(l.place, "name"), "the label '" + l.label.name + "' on frame " +
                                             std::to_string(l.label.frame) + " must end in " +
                                             want + ": " + why);
        }
    }

    // Answer bands: an answer label after the first label, every label before it a
    // sentence of each variant that a tab plays.
    std::vector<int> variants = variantsPlayed(q.page);
    // Whole names are compared, so a label that merely contains one of them is not an answer.
    // Which of the three fits a given frame was already settled by the digit rule.
    auto isAnswer = [](const std::string& n) {
        return n == "pasokh_0" || n == "pasokh_1" || n == "pasokh_2";
    };
    auto answer = std::find_if(labels.begin(), labels.end(),
                               [&](const auto& l) { return isAnswer(l.label.name); });
    if (answer == labels.end())
        fail(labelsPlace, "no answer label (pasokh_0, pasokh_1 or pasokh_2)");
    if (answer == labels.begin())
        fail(field(answer->place, "name"),
             "the answer label is the first label; the question needs a sentence before it");
    // The digits are limited to 0, 1 and 2 by now. Where tabs play variants 1 and 2, only 2 is a
    // sentence of both, so every label before the answer must end in 2; with variant 1 alone, 1
    // would pass too.
    for (auto it = labels.begin(); it != answer; ++it)
        for (int v : variants)
            if (!isSentenceLabel(it->label.name, v))
                fail(field(it->place, "name"),
                     "the label '" + it->label.name +
                         "' before the answer is no sentence of variant " + std::to_string(v) +
                         ", with which a tab plays " + page);

    // Each variant's first sentence is longer than the five frames a step back skips.
    for (int v : variants) {
        // Searching up to the closing label and not past it means that a match always has a label
        // after it, so first + 1 can be read.
        auto first = std::find_if(labels.begin(), labels.end() - 1,
                                  [&](const auto& l) { return isSentenceLabel(l.label.name, v); });
        if (first == labels.end() - 1)
            fail(labelsPlace, "no sentence of variant " + std::to_string(v));
        // Measured to the next label of whatever kind: labels on frames 3 and 9 give 6 and pass, 3
        // and 8 give 5 and fail.
        int length = (first + 1)->label.frame - first->label.frame;
        if (length <= 5)
            fail(field(first->place, "frame"),
                 "the first sentence of variant " + std::to_string(v) + " ('" + first->label.name +
                     "') is " + std::to_string(length) + " frames long; it needs more than 5");
    }
}

}  // namespace

// Joins the moves of all questions in register order, copied once on the first call and then kept.
// An object that several entries move appears once for each.
const std::vector<MovedObject>& movedObjects() {
    static const std::vector<MovedObject> all = [] {
        std::vector<MovedObject> out;
        for (const QuestionFrames* q : allQuestionFrames()) out.insert(out.end(), q->moves.begin(), q->moves.end());
        return out;
    }();
    return all;
}

// A label belongs to a variant when its last digit lies from the variant to two above it. A name
// ending in 2 is a sentence of variants 1 and 2, one ending in 1 only of variant 1, and one ending
// in 0 of neither.
bool isSentenceLabel(std::string_view name, int variant) {
    if (name.empty()) return false;
    // For a last character that is no digit the difference falls outside 0 to 9, which the range
    // test turns down.
    int digit = name.back() - '0';
    return digit >= 0 && digit <= 9 && digit >= variant && digit <= variant + 2;
}

char sentenceDigitAt(const QuestionFrames& q, int frame) {
    bool skippedBy1 = false, skippedBy2 = false;
    for (const auto& s : q.skips) {
        // The target is the frame landed on, so it is played and does not count as skipped.
        bool in = frame >= s.first && frame < s.target;
        if (in && s.variant == 1) skippedBy1 = true;
        if (in && s.variant == 2) skippedBy2 = true;
    }
    // Variant 1 is tested first, so a stretch that both variants skip gives 0. In question 3,
    // variant 1 skips 812 to 1166 and variant 2 skips 226 to 1166: frame 300 gives 1, frame 900
    // gives 0 and frame 1166 gives 2.
    return skippedBy1 ? '0' : skippedBy2 ? '1' : '2';
}

// Since the first failure ends the run, the order decides which fault is reported when a book has
// several.
void checkBookRules(const book::Book& book) {
    checkRoot(book);
    checkBar(book);
    checkThirdSpread(book);
    checkDecorations(book);
    for (auto page : templatePages()) {
        checkTemplatePage(book, page);
        checkTextContrast(book, page);
    }
    checkMenus(book);
    checkMovedObjects(book);
    for (const auto* q : allQuestionFrames()) checkQuestion(book, *q);
    checkPrompts(book);
}

book::Book loadCheckedBook(const std::filesystem::path& folder, std::string_view edition,
                           book::ClipFactory factory) {
    // The variable hides the namespace of the same name only for ordinary lookups; before "::" the
    // language still finds the namespace. The factory is moved, so it must not be used after this
    // line.
    book::Book book = book::loadBook(folder, edition, std::move(factory));
    // Throws on a broken rule, so the caller never receives a book that failed.
    checkBookRules(book);
    return book;
}

}  // namespace zv::content
