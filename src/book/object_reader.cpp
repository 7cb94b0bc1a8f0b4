/*
 * Builds an ObjectDescription from the JSON fields of one authored object and, by recursion, of
 * its children. readObject settles the kind first, because the kind decides which further fields
 * are allowed, and reads values after the field names of each layer have passed. Values are looked
 * up through ObjectFields, so an override wins field by field over the object beneath it. The
 * helpers serve single fields: file paths are resolved inside the book folder and texts are picked
 * by edition. The code counts on `fail` not returning, since later lines use what was checked
 * without testing it again.
 */
#include "book/object_reader.hpp"

#include "book/art_check.hpp"
#include "book/vector_drawing.hpp"

namespace zv::book {
namespace {

// One row of the kind table: a kind and the field names that it adds to the common ones.
struct KindInfo {
    AuthoredKind kind;
    std::vector<std::string_view> fields;  // beyond the common ones
};

// The table is built on the first call and then kept, so kindOf may hand out references into it. A
// field that a kind's branch in readObject reads must also be named here, or allowOnly rejects it
// first.
const std::vector<KindInfo>& kinds() {
    static const std::vector<KindInfo> table = {
        {AuthoredKind::Text,
         {"text", "size", "bold", "color", "align", "box", "autoSize", "wordWrap", "digits"}},
        {AuthoredKind::Marker, {"draw", "children"}},
        {AuthoredKind::Button, {"draw", "children"}},
        {AuthoredKind::Art, {"symbol", "file", "bounds"}},
        {AuthoredKind::Clip, {"symbol", "naturalSize"}},
        {AuthoredKind::Layer, {"draw", "children"}},
        {AuthoredKind::Shape, {"draw"}},
    };
    return table;
}

// Collects the names it passes while searching, so the error lists the known kinds in table order.
// A kind without a row in the table is refused even if authoredKindName has a word for it.
const KindInfo& kindOf(const JsonRef& kind) {
    std::string name = kind.string();
    std::string known;
    for (const auto& k : kinds()) {
        if (authoredKindName(k.kind) == name) return k;
        known += (known.empty() ? "" : ", ") + std::string(authoredKindName(k.kind));
    }
    kind.fail("unknown kind '" + name + "' (known: " + known + ")");
}

// Takes exactly two numbers, both above zero. A text's box and a clip's natural size share this
// rule.
stage::Point readSize(const JsonRef& v) {
    v.array();
    if (v.size() != 2) v.fail("expected [width, height]");
    double w = v.at(0).number(), h = v.at(1).number();
    if (w <= 0 || h <= 0) v.fail("a width and height are positive");
    return {w, h};
}

}  // namespace

// Works on the path's text alone and joins with forward slashes on each platform: folder "book"
// and "pages/../a.json" give "book/a.json".
std::string AuthoredContext::shown(const std::filesystem::path& relative) const {
    return (folder / relative).lexically_normal().generic_string();
}

// Joins first and normalizes after, so ".." may be used as long as the result stays inside. From
// "pages", "../shared/a.json" becomes "shared/a.json", while "../../a.json" becomes "../a.json"
// and is refused.
std::filesystem::path AuthoredContext::relativePath(const JsonRef& at,
                                                    const std::filesystem::path& from) const {
    std::string text = at.string();
    std::filesystem::path p(text);
    if (text.empty() || p.is_absolute())
        at.fail("expected a file path relative to the book folder");
    auto joined = (from / p).lexically_normal();
    // Normalizing a relative path moves any surplus ".." to its front, so looking at the first
    // part is enough.
    if (joined.empty() || *joined.begin() == "..")
        at.fail("the path '" + text + "' leads outside the book folder");
    return joined;
}

// The value found replaces the lower one whole: an override's "children" list is not merged with
// the list it overrides.
std::optional<JsonRef> ObjectFields::find(std::string_view key) const {
    for (const auto& layer : layers_)
        if (auto v = layer.find(key)) return v;
    return std::nullopt;
}

// An object must name each edition of the book and no others, although one text is returned. A
// forgotten edition is thus reported whichever edition is being loaded.
std::string readEditionText(const JsonRef& value, const AuthoredContext& context) {
    if (value.isString()) return value.string();
    if (!value.isObject())
        value.fail("expected a text, or one text per edition, found " +
                   jsonKindName(value.value()));
    for (auto it = value.value().begin(); it != value.value().end(); ++it) {
        bool known = false;
        for (const auto& e : context.editions) known = known || e == it.key();
        if (!known) value.at(it.key()).fail("no edition '" + it.key() + "' in this book");
    }
    for (const auto& e : context.editions)
        if (!value.has(e)) value.fail("no text for the edition '" + e + "'");
    // The loop above has shown this key to be present, provided that the chosen edition is one of
    // `editions`.
    return value.at(context.edition).string();
}

std::shared_ptr<ObjectDescription> readObject(const ObjectFields& f, const AuthoredContext& context,
                                       bool onTimeline, int depth) {
    // Looked up through the layers, so an override that leaves out its kind takes that of the
    // object it overrides.
    auto kindField = f.find("kind");
    if (!kindField) f.top().fail("the field 'kind' is missing");
    const KindInfo& info = kindOf(*kindField);

    // "comment" is accepted but not read; it leaves room for notes in the file.
    std::vector<std::string_view> allowed = {"kind",   "name",     "x",     "y",       "scaleX",
                                             "scaleY", "rotation", "alpha", "visible", "comment",
                                             "backdrop"};
    // A child object that gives a span fails in allowOnly, as the name is then not on the list.
    if (onTimeline) allowed.push_back("span");
    allowed.insert(allowed.end(), info.fields.begin(), info.fields.end());
    // Each layer is checked by itself, so a misspelt field in the shared object is reported even
    // when an override hides its neighbours.
    for (const auto& layer : f.layers()) layer.allowOnly(allowed);

    auto desc = std::make_shared<ObjectDescription>();
    desc->kind = info.kind;
    // For an overridden object this is the place of the override, its top layer.
    desc->place = {f.top().file(), f.top().path()};
    if (auto v = f.find("name")) desc->name = v->string();
    // A missing field leaves `out` untouched, so the defaults in ObjectDescription stand: no
    // "scaleX" means 1.
    auto num = [&](std::string_view key, double& out) {
        if (auto v = f.find(key)) out = v->number();
    };
    num("x", desc->x);
    num("y", desc->y);
    num("scaleX", desc->scaleX);
    num("scaleY", desc->scaleY);
    num("rotation", desc->rotation);
    num("alpha", desc->alpha);
    // Tested only when given, because the message needs a field to point at; the default of 1 is
    // in range.
    if (auto v = f.find("alpha"); v && (desc->alpha < 0 || desc->alpha > 1))
        v->fail("an opacity lies from 0 to 1");
    if (auto v = f.find("visible")) desc->visible = v->boolean();
    if (auto v = f.find("backdrop")) {
        desc->backdrop = v->boolean();
        // A page's backdrop lies under the page's own children; inside a layer it
        // would only reorder that layer, which no page asks for.
        if (desc->backdrop && !onTimeline)
            v->fail("a backdrop stands directly on a timeline, as a page's own layer, not inside another object");
    }

    switch (info.kind) {
        case AuthoredKind::Text: {
            if (auto v = f.find("text")) desc->text = readEditionText(*v, context);
            if (auto v = f.find("size")) {
                desc->format.size = v->number();
                if (desc->format.size <= 0) v->fail("a text size is positive");
            }
            if (auto v = f.find("bold")) desc->format.bold = v->boolean();
            if (auto v = f.find("color")) desc->textColor = v->color();
            if (auto v = f.find("align")) {
                std::string a = v->string();
                if (a == "left")
                    desc->align = stage::TextAlign::Left;
                else if (a == "center")
                    desc->align = stage::TextAlign::Center;
                else if (a == "right")
                    desc->align = stage::TextAlign::Right;
                else
                    v->fail("unknown alignment '" + a + "' (known: left, center, right)");
            }
            if (auto v = f.find("box")) {
                stage::Point box = readSize(*v);
                desc->boxWidth = box.x;
                desc->boxHeight = box.y;
            }
            if (auto v = f.find("autoSize")) desc->autoSize = v->boolean();
            if (auto v = f.find("wordWrap")) desc->wordWrap = v->boolean();
            if (auto v = f.find("digits")) {
                std::string d = v->string();
                if (d == "latin")
                    desc->format.digits = stage::DigitShapes::Latin;
                else if (d == "persian")
                    desc->format.digits = stage::DigitShapes::Persian;
                else
                    v->fail("unknown digit shapes '" + d + "' (known: latin, persian)");
            }
            break;
        }
        case AuthoredKind::Art: {
            auto symbol = f.find("symbol");
            auto file = f.find("file");
            auto bounds = f.find("bounds");
            // The three fields may come from different layers. An override that gives a "file" for
            // an object whose shared version names a "symbol" therefore fails here, as both are
            // found.
            if (symbol && (file || bounds))
                symbol->fail("art names a library symbol or a file with bounds, not both");
            if (symbol) {
                desc->artSymbol = symbol->string();
                // With no library loaded, each symbol name is refused.
                if (!context.art || !context.art->has(desc->artSymbol))
                    symbol->fail("no library art named '" + desc->artSymbol + "'");
            } else {
                if (!file) f.top().fail("art needs a 'symbol', or a 'file' with 'bounds'");
                if (!bounds) file->fail("a picture file needs its 'bounds' [x, y, width, height]");
                auto rel = context.relativePath(*file);
                // An empty message means that the picture file passed; otherwise its text becomes
                // the error at the "file" field.
                if (auto fault = artFileMessage(context.folder / rel, context.shown(rel)); !fault.empty())
                    file->fail(fault);
                desc->artFile = (context.folder / rel).lexically_normal().string();
                bounds->array();
                if (bounds->size() != 4) bounds->fail("expected [x, y, width, height]");
                desc->artBounds = stage::Rect::of(bounds->at(0).number(), bounds->at(1).number(),
                                           bounds->at(2).number(), bounds->at(3).number());
                // Only the size is limited; x and y may be zero or negative.
                if (desc->artBounds.width <= 0 || desc->artBounds.height <= 0)
                    bounds->fail("a width and height are positive");
            }
            break;
        }
        case AuthoredKind::Clip: {
            auto symbol = f.find("symbol");
            if (!symbol) f.top().fail("a clip needs the 'symbol' whose timeline it plays");
            desc->symbol = symbol->string();
            // Just the name is checked here. `timeline` stays null, to be filled once that
            // symbol's timeline is built.
            if (!context.symbols.count(desc->symbol))
                symbol->fail("unknown symbol '" + desc->symbol + "'");
            if (auto v = f.find("naturalSize")) desc->naturalSize = readSize(*v);
            break;
        }
        // These kinds share one branch. A shape gets no children from it, because "children" is
        // not among its allowed fields and has failed above.
        case AuthoredKind::Marker:
        case AuthoredKind::Button:
        case AuthoredKind::Layer:
        case AuthoredKind::Shape: {
            if (auto v = f.find("draw")) desc->drawing = readDrawing(*v);
            if (auto v = f.find("children")) {
                v->array();
                // An object on a timeline has depth 0 and its children depth 1, so one at depth 16
                // may still carry an empty list but no child. The check comes before the recursion
                // and thereby bounds it.
                if (depth >= kMaxChildDepth && v->size() > 0)
                    v->fail("children nest deeper than " + std::to_string(kMaxChildDepth) +
                            " levels");
                for (std::size_t i = 0; i < v->size(); ++i) {
                    JsonRef c = v->at(i);
                    c.object();
                    // A child is read with a single layer: an override replaces a children list
                    // but does not reach into one child. Passing false refuses a span or a
                    // backdrop on it.
                    desc->children.push_back(
                        readObject(ObjectFields({c}), context, false, depth + 1));
                }
            }
            break;
        }
    }
    return desc;
}

}  // namespace zv::book
