/*
 * Reads one symbol's timeline into a TimelineDescription, from the book's entry itself or from the
 * file it names. The frame count comes first, since labels and spans are checked against it. If
 * the timeline names a shared base file, its own objects either override base objects of the same
 * name or are added at one place in the base's depth order. The result is a list of Pending
 * objects, lowest first, which are then read by readObject and given their spans. Each check
 * reports at the JSON value concerned, and the first failure ends the reading.
 */
#include "book/timeline_reader.hpp"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <set>

namespace zv::book {
namespace {

// What a span end can refer to: the labels by name, and `frames`, the value of "end".
struct LabelTable {
    std::map<std::string, int, std::less<>> frameOf;  // by label name
    int frames;
};

// A span end: a frame number, a label's name, or "end", either of the last two
// optionally followed by +N or -N.
int resolveSpanEnd(const JsonRef& v, const LabelTable& t) {
    // A plain number is taken as it is; resolveSpan checks its range.
    if (!v.isString()) return v.integer();
    std::string text = v.string();
    auto base = [&](const std::string& name) -> std::optional<int> {
        if (name == "end") return t.frames;
        if (auto it = t.frameOf.find(name); it != t.frameOf.end()) return it->second;
        return std::nullopt;
    };
    // The whole text is tried first, so a label that itself contains a sign, such as "mid-2", is
    // found before the text is read as a sum.
    if (auto f = base(text)) return *f;
    // Splits at the last sign, so a label with a hyphen can still take an offset: "a-b+2" is the
    // label "a-b" plus 2. With "open" on frame 10, "open+3" gives 13.
    auto sign = text.find_last_of("+-");
    // There must be a name before the sign and nothing but digits after it. At most six digits are
    // taken, which keeps stoll within its range.
    if (sign != std::string::npos && sign > 0 && sign + 1 < text.size() &&
        text.find_first_not_of("0123456789", sign + 1) == std::string::npos &&
        text.size() - sign <= 7) {
        if (auto f = base(text.substr(0, sign))) {
            long long offset = std::stoll(text.substr(sign + 1));
            long long end = text[sign] == '+' ? *f + offset : *f - offset;
            // Beyond an int it is beyond every timeline; nearer, the span check says so.
            if (end < INT_MIN || end > INT_MAX)
                v.fail("frame " + std::to_string(end) + " lies outside the frames 1.." +
                       std::to_string(t.frames));
            return static_cast<int>(end);
        }
    }
    // Also reached when the part before the sign is no label or the offset is malformed, so the
    // message quotes the whole text.
    v.fail("unknown label '" + text +
           "' (a span end is a frame, a label, or \"end\", each maybe with +N or -N)");
}

// Both ends are included and may be equal for a single frame. On a timeline of 20 frames,
// ["end-4", "end"] gives 16 to 20.
std::pair<int, int> resolveSpan(const JsonRef& span, const LabelTable& t,
                                const std::string& symbol) {
    span.array();
    if (span.size() != 2) span.fail("expected a span [first, last]");
    int first = resolveSpanEnd(span.at(0), t);
    int last = resolveSpanEnd(span.at(1), t);
    if (last < first)
        span.fail("the span ends (frame " + std::to_string(last) + ") before it starts (frame " +
                  std::to_string(first) + ")");
    // With the order already checked, testing the first end from below and the last from above
    // covers both.
    if (first < 1 || last > t.frames)
        span.fail("frames " + std::to_string(first) + ".." + std::to_string(last) +
                  " lie outside the frames 1.." + std::to_string(t.frames) + " of '" + symbol +
                  "'");
    return {first, last};
}

// Gives an empty list when there are no labels. Names and frames must each be unique: spans look
// labels up by name, and a frame carries one label at most.
std::vector<LabelDescription> readLabels(const JsonRef& timeline, int frames) {
    std::vector<LabelDescription> labels;
    auto list = timeline.find("labels");
    if (!list) return labels;
    list->array();
    // Keeps the name on each taken frame so that the error can show both labels.
    std::map<int, std::string> byFrame;
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        JsonRef l = list->at(i);
        l.allowOnly({"name", "frame", "comment"});
        std::string name = l.at("name").string();
        if (name.empty()) l.at("name").fail("a label needs a name");
        int frame = l.at("frame").integer();
        if (frame < 1 || frame > frames)
            l.at("frame").fail("frame " + std::to_string(frame) +
                               " lies outside the timeline's frames 1.." + std::to_string(frames));
        // insert reports false in `second` when the name was there before.
        if (!names.insert(name).second)
            l.at("name").fail("the label '" + name + "' is given twice");
        if (auto it = byFrame.find(frame); it != byFrame.end())
            l.at("frame").fail("two labels on frame " + std::to_string(frame) + " ('" + it->second +
                               "' and '" + name + "')");
        byFrame[frame] = name;
        labels.push_back({{name, frame}, {l.file(), l.path()}});
    }
    // A file may list its labels in any order; TimelineDescription holds them by frame.
    std::stable_sort(labels.begin(), labels.end(), [](const LabelDescription& a, const LabelDescription& b) {
        return a.label.frame < b.label.frame;
    });
    return labels;
}

// One object of the timeline before reading: its fields (an override first) and the
// default span of the file its first field layer comes from.
struct Pending {
    // One layer for a plain object, two for an overridden one: the override, then the shared
    // object.
    std::vector<JsonRef> layers;
    std::optional<JsonRef> defaultSpan;  // of the file the object is authored in
};

// What keeps a text from being a prompt, or nothing. A prompt ends the status line
// between "[" and "] ", on one line, and spells its numbers out.
std::optional<std::string> promptFault(const std::string& text) {
    // Counts characters from 1 for the message, while `i` counts bytes.
    std::size_t character = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Parsed JSON text is well-formed UTF-8.
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes the character takes: one below 0x80, two below 0xE0,
        // three below 0xF0, otherwise four.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves just the payload bits of the lead byte, and the loop adds six bits from
        // each following byte. For the Persian five, bytes DB B5: 0xDB & 0x1F is 0x1B, shifted by
        // six 0x6C0, and with 0x35 it becomes 0x6F5, which the digit test below catches.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        const std::string shown = text.substr(i, length);
        // The loop header has no step of its own; `i` moves here by a whole character, after
        // `shown` was cut out at the old position.
        i += length;
        ++character;
        const std::string at = " at character " + std::to_string(character);
        if (c == '[' || c == ']') return "holds a square bracket" + at;
        if (c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029)
            return "holds a line break" + at;
        // Covers more than ASCII: Arabic and Persian digits, superscripts and subscripts, and the
        // fullwidth forms.
        const bool digit = (c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9) ||
                           c == 0xB2 || c == 0xB3 || c == 0xB9 || (c >= 0x2070 && c <= 0x2089) ||
                           (c >= 0xFF10 && c <= 0xFF19);
        if (digit) return "holds the digit '" + shown + "'" + at + "; a prompt spells its numbers out";
    }
    // The test for empty must come first, as back() needs at least one character.
    if (text.empty() || text.back() != ' ') return "does not end in a blank";
    return std::nullopt;
}

// A missing name gives nothing, but an empty one gives an empty string, so callers that need a
// real name test for both.
std::optional<std::string> nameOf(const JsonRef& object) {
    if (auto n = object.find("name")) return n->string();
    return std::nullopt;
}

}  // namespace

TimelineDescription readTimeline(const std::string& symbol, const JsonRef& entry,
                          const AuthoredContext& context) {
    TimelineDescription desc;
    desc.symbol = symbol;

    std::optional<JsonRef> document;
    std::filesystem::path folderOfFile;  // relative to the book folder
    // A text names the timeline's file; anything else is the timeline itself. In the second case
    // folderOfFile stays empty, so a "base" is then relative to the book folder.
    if (entry.isString()) {
        auto rel = context.relativePath(entry);
        document = readJsonFile(context.folder / rel, context.shown(rel));
        folderOfFile = rel.parent_path();
    } else {
        document = entry;
    }
    const JsonRef& t = *document;
    t.object();
    t.allowOnly({"frames", "labels", "objects", "naturalSize", "base", "defaultSpan", "prompt", "comment"});
    desc.place = {t.file(), t.path()};

    // Read before labels and spans, which are both checked against it.
    desc.frames = t.at("frames").integer();
    if (desc.frames < 1) t.at("frames").fail("a timeline has at least one frame");
    desc.labels = readLabels(t, desc.frames);
    if (auto v = t.find("naturalSize")) {
        v->array();
        if (v->size() != 2 || v->at(0).number() <= 0 || v->at(1).number() <= 0)
            v->fail("expected a positive [width, height]");
        desc.naturalSize = stage::Point{v->at(0).number(), v->at(1).number()};
    }
    // Applies to objects written in this timeline; objects from a base use the base file's default
    // instead.
    std::optional<JsonRef> ownDefaultSpan = t.find("defaultSpan");
    if (auto prompt = t.find("prompt")) {
        desc.prompt = prompt->string();
        desc.promptPlace = {prompt->file(), prompt->path()};
        if (auto fault = promptFault(*desc.prompt)) prompt->fail("the prompt of '" + symbol + "' " + *fault);
    }

    std::vector<JsonRef> own;
    if (auto objects = t.find("objects")) {
        objects->array();
        // object() checks the type right away, so the lookups below can count on having objects.
        for (std::size_t i = 0; i < objects->size(); ++i) own.push_back(objects->at(i).object());
    }

    // The objects in depth order, each with its field layers.
    std::vector<Pending> pending;
    std::map<std::string, std::size_t> baseIndex;  // base object name -> index in `pending`
    if (auto base = t.find("base")) {
        // Relative to the timeline's own file: in "pages/p1.json", the base "../shared/b.json" is
        // "shared/b.json" in the book folder.
        auto rel = context.relativePath(*base, folderOfFile);
        desc.baseFile = rel.generic_string();
        JsonRef b = readJsonFile(context.folder / rel, context.shown(rel));
        b.object();
        // A base has no frames or labels of its own. Its spans are resolved against the timeline
        // that uses it, so "end" there means this timeline's last frame.
        b.allowOnly({"objects", "defaultSpan", "comment"});
        std::optional<JsonRef> baseDefaultSpan = b.find("defaultSpan");
        std::optional<std::size_t> slot;
        if (auto objects = b.find("objects")) {
            objects->array();
            for (std::size_t i = 0; i < objects->size(); ++i) {
                JsonRef o = objects->at(i).object();
                // An entry of kind "content" is no object; it marks the depth at which the page's
                // own objects go.
                if (auto k = o.find("kind"); k && k->isString() && k->string() == "content") {
                    o.allowOnly({"kind", "comment"});
                    if (slot)
                        o.fail("a shared file has one place for the page's own objects, not two");
                    slot = pending.size();
                    continue;
                }
                // Unnamed objects stay out of the index, so they may repeat but cannot be
                // overridden.
                if (auto n = nameOf(o); n && !n->empty()) {
                    if (baseIndex.count(*n))
                        o.at("name").fail("the name '" + *n + "' is used twice");
                    baseIndex[*n] = pending.size();
                }
                pending.push_back({{o}, baseDefaultSpan});
            }
        }
        // Without such a mark the page's objects go on top of the whole base.
        std::size_t at = slot.value_or(pending.size());
        // Kept apart until all overrides are matched, since inserting them at once would shift the
        // positions held in baseIndex.
        std::vector<Pending> added;
        for (const JsonRef& o : own) {
            auto n = nameOf(o);
            if (n && baseIndex.count(*n)) {
                Pending& target = pending[baseIndex.at(*n)];
                // A second layer means that an earlier object of this timeline has already
                // overridden this one.
                if (target.layers.size() > 1)
                    o.at("name").fail("the name '" + *n + "' is used twice");
                if (auto k = o.find("kind")) {
                    std::string baseKind = target.layers.front().at("kind").string();
                    if (k->string() != baseKind)
                        k->fail("'" + *n + "' is a " + baseKind +
                                " in the shared file; an override keeps its kind");
                }
                // Put in front because ObjectFields takes the first layer that has a field. The
                // object keeps its depth in the base and the base's default span.
                target.layers.insert(target.layers.begin(), o);
            } else {
                // readObject would report a missing kind too, but here the message can say that
                // the name matches nothing in the shared file, which is how a misspelt override
                // shows up.
                if (!o.has("kind"))
                    o.fail("the field 'kind' is missing" +
                           (n ? " (the shared file '" + desc.baseFile + "' has no object named '" +
                                    *n + "')"
                              : std::string()));
                added.push_back({{o}, ownDefaultSpan});
            }
        }
        // A base of sky, content, frame with own objects a and b gives sky, a, b, frame: the slot
        // is 1, the number of base objects before the mark.
        pending.insert(pending.begin() + static_cast<std::ptrdiff_t>(at), added.begin(),
                       added.end());
    } else {
        for (const JsonRef& o : own) pending.push_back({{o}, ownDefaultSpan});
    }

    LabelTable table{{}, desc.frames};
    // readLabels has refused repeated names, so no label is dropped by emplace.
    for (const auto& l : desc.labels) table.frameOf.emplace(l.label.name, l.label.frame);
    std::map<std::string, std::string> usedBy;  // name -> path of its first object
    for (const Pending& p : pending) {
        ObjectFields fields(p.layers);
        auto object = readObject(fields, context, true);
        // Objects without a name are left out of this check, so a timeline may hold several. It
        // covers base and own objects together, after overrides are joined.
        if (!object->name.empty()) {
            if (auto it = usedBy.find(object->name); it != usedBy.end())
                fields.top().at("name").fail("the name '" + object->name + "' is used by " +
                                             it->second + " too");
            usedBy[object->name] = fields.top().path();
        }
        PlacedDescription placed;
        placed.object = object;
        // The span is taken from the override, then from the shared object, then from the default
        // of the file that the object is authored in; failing all of these it covers all frames.
        if (auto span = fields.find("span")) {
            std::tie(placed.firstFrame, placed.lastFrame) = resolveSpan(*span, table, symbol);
            placed.spanPlace = {span->file(), span->path()};
        } else if (p.defaultSpan) {
            std::tie(placed.firstFrame, placed.lastFrame) =
                resolveSpan(*p.defaultSpan, table, symbol);
            placed.spanPlace = {p.defaultSpan->file(), p.defaultSpan->path()};
        } else {
            placed.firstFrame = 1;
            placed.lastFrame = desc.frames;
            // No span was written, so errors about it can only point at the object.
            placed.spanPlace = object->place;
        }
        // Appended in pending order, which keeps the list lowest first.
        desc.objects.push_back(std::move(placed));
    }
    return desc;
}

}  // namespace zv::book
