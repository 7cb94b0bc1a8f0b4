/*
 * Turns a book file into a Book whose symbols can be made into clips. loadBook checks the settings
 * and editions first, then registers the art, then reads every symbol's timeline description,
 * since each stage hands its results to the next through one AuthoredContext. A last pass, in
 * placement order, links clip descriptions to the timelines they play and wraps each placed object
 * in a function that builds it on demand. The Book's lookups and makeClip then work from that
 * shared state.
 */
#include "book/authored_book.hpp"

#include <functional>
#include <set>

#include "book/art_check.hpp"
#include "book/checked_json.hpp"
#include "book/object_reader.hpp"
#include "book/symbol_graph.hpp"
#include "book/timeline_reader.hpp"
#include "stage/stage_error.hpp"

namespace zv::book {
namespace {

constexpr std::string_view kFormat = "zorvelan-book/1";
// Ticks a second the window can pace; outside them its frame time is no usable duration.
constexpr double kMinFrameRate = 1, kMaxFrameRate = 240;

// Visits an object before its children, depth first, so clips nested inside layers or buttons are
// reached as well as the placed object itself. The visitor may change what it is given.
void forEachDescription(ObjectDescription& o, const std::function<void(ObjectDescription&)>& visit) {
    visit(o);
    for (auto& c : o.children) forEachDescription(*c, visit);
}

// Finite by number().
stage::Size readPositiveSize(const JsonRef& v) {
    v.array();
    // The length is tested first, so at(1) is reached only when it exists; an entry that is no
    // number is reported at its own index rather than for the whole pair.
    if (v.size() != 2 || v.at(0).number() <= 0 || v.at(1).number() <= 0)
        v.fail("expected a positive [width, height]");
    return {v.at(0).number(), v.at(1).number()};
}

}  // namespace

std::vector<std::string> Book::symbols() const {
    std::vector<std::string> names;
    for (const auto& [name, s] : state_->symbols) names.push_back(name);
    return names;
}

std::shared_ptr<const stage::Timeline> Book::timeline(std::string_view symbol) const {
    auto it = state_->symbols.find(symbol);
    if (it == state_->symbols.end())
        throw stage::StageError("no symbol '" + std::string(symbol) + "' in the book");
    return it->second.timeline;
}

const TimelineDescription& Book::desc(std::string_view symbol) const {
    auto it = state_->symbols.find(symbol);
    if (it == state_->symbols.end())
        throw stage::StageError("no symbol '" + std::string(symbol) + "' in the book");
    return it->second.desc;
}

stage::ClipPtr Book::makeClip(const std::string& instance, const std::string& symbol) const {
    auto clip = makeClipOf(instance, symbol, timeline(symbol), state_->maker);
    // Set after the factory has run, so a clip of the book's own class gets the symbol's natural
    // size too. Clips placed by a timeline get theirs in makeInstance instead.
    if (const auto& size = desc(symbol).naturalSize) clip->setNaturalSize(size->x, size->y);
    return clip;
}

Book loadBook(const std::filesystem::path& folder, std::string_view edition, ClipFactory factory,
              std::string_view bookFile) {
    Book book;
    Book::State& s = *book.state_;
    s.folder = folder;
    s.edition = edition;
    s.art = std::make_shared<ArtLibrary>();
    // The maker shares the library while it is still empty, so pictures added further down are
    // visible through it. The factory sits behind a shared pointer, so a later setClipFactory also
    // reaches the maker copies held by the timelines.
    s.maker = InstanceMaker{s.art, std::make_shared<ClipFactory>(std::move(factory))};

    AuthoredContext context;
    context.folder = folder;
    context.edition = edition;
    s.bookFile = context.shown(bookFile);

    JsonRef b = readJsonFile(folder / bookFile, s.bookFile);
    b.object();
    b.allowOnly(
        {"format", "frameRate", "designSize", "background", "editions", "art", "symbols", "root",
         "comment"});
    if (b.at("format").string() != kFormat)
        b.at("format").fail("unsupported format '" + b.at("format").string() + "' (expected '" +
                            std::string(kFormat) + "')");
    s.frameRate = b.at("frameRate").number();
    if (!(s.frameRate >= kMinFrameRate && s.frameRate <= kMaxFrameRate))
        b.at("frameRate")
            .fail("a frame rate lies from 1 to 240 frames a second, found " +
                  b.at("frameRate").value().dump());
    s.designSize = readPositiveSize(b.at("designSize"));
    if (auto background = b.find("background")) s.background = background->color();

    JsonRef editions = b.at("editions");
    editions.array();
    for (std::size_t i = 0; i < editions.size(); ++i) {
        std::string e = editions.at(i).string();
        if (e.empty()) editions.at(i).fail("an edition needs a name");
        // Compares with the names accepted so far, so the second of two equal editions is the one
        // reported, by its index.
        for (const auto& other : s.editions)
            if (other == e) editions.at(i).fail("the edition '" + e + "' is given twice");
        s.editions.push_back(e);
    }
    if (s.editions.empty()) editions.fail("a book has at least one edition");
    bool knownEdition = false;
    std::string list;
    for (const auto& e : s.editions) {
        knownEdition = knownEdition || e == edition;
        list += (list.empty() ? "" : ", ") + e;
    }
    if (!knownEdition)
        editions.fail("no edition '" + std::string(edition) + "' (this book has: " + list + ")");
    context.editions = s.editions;

    if (auto art = b.find("art")) {
        art->object();
        for (auto it = art->value().begin(); it != art->value().end(); ++it) {
            JsonRef entry = art->at(it.key());
            entry.allowOnly({"file", "bounds", "comment"});
            auto rel = context.relativePath(entry.at("file"));
            if (auto fault = artFileMessage(folder / rel, context.shown(rel)); !fault.empty())
                entry.at("file").fail(fault);
            JsonRef bounds = entry.at("bounds");
            bounds.array();
            if (bounds.size() != 4) bounds.fail("expected [x, y, width, height]");
            // x and y may be negative, as the registration point can lie inside the picture; only
            // the width and height have to be positive.
            stage::Rect r = stage::Rect::of(bounds.at(0).number(), bounds.at(1).number(), bounds.at(2).number(),
                              bounds.at(3).number());
            if (r.width <= 0 || r.height <= 0) bounds.fail("a width and height are positive");
            s.art->add(it.key(), (folder / rel).lexically_normal().string(), r);
        }
    }
    // A plain pointer is enough: the context is local to this function and the state owns the
    // library for longer.
    context.art = s.art.get();

    JsonRef symbols = b.at("symbols");
    symbols.object();
    for (auto it = symbols.value().begin(); it != symbols.value().end(); ++it) {
        if (it.key().empty()) symbols.fail("a symbol needs a name");
        // All names are gathered before any timeline is read, so that readTimeline gets the full
        // set and the order of symbols in the file does not matter.
        context.symbols.insert(it.key());
    }
    for (const auto& name : context.symbols)
        s.symbols[name].desc = readTimeline(name, symbols.at(name), context);

    JsonRef root = b.at("root");
    s.rootSymbol = root.string();
    if (!context.symbols.count(s.rootSymbol)) root.fail("unknown symbol '" + s.rootSymbol + "'");

    std::map<std::string, const TimelineDescription*, std::less<>> placing;
    // These pointers stay valid because map entries do not move and no symbol is added after this
    // point.
    for (const auto& [name, sym] : s.symbols) placing[name] = &sym.desc;
    // A placed symbol has to come before the symbols that place it: its timeline pointer is copied
    // below and stays null until its own pass ends. If root places page, page must be finished
    // first.
    for (const auto& name : placementOrder(placing)) {
        Book::Symbol& sym = s.symbols.at(name);
        for (auto& p : sym.desc.objects) {
            forEachDescription(*p.object, [&](ObjectDescription& o) {
                if (o.kind != AuthoredKind::Clip) return;
                const Book::Symbol& target = s.symbols.at(o.symbol);
                o.timeline = target.timeline;
                // A natural size given on the placed object wins over the one of its symbol.
                if (!o.naturalSize) o.naturalSize = target.desc.naturalSize;
            });
        }
        auto timeline = std::make_shared<stage::Timeline>();
        timeline->totalFrames = sym.desc.frames;
        for (const auto& l : sym.desc.labels) timeline->labels.push_back(l.label);
        for (const auto& p : sym.desc.objects) {
            std::shared_ptr<const ObjectDescription> object = p.object;
            // The function keeps its own maker and a share of the description, so a timeline works
            // even after the Book is gone. Capturing the state instead would make a cycle, as the
            // state owns the timelines.
            InstanceMaker maker = s.maker;
            timeline->objects.push_back(
                stage::AuthoredObject{object->name, p.firstFrame, p.lastFrame,
                               [object, maker] { return makeInstance(*object, maker); }});
        }
        sym.timeline = std::move(timeline);
    }
    return book;
}

}  // namespace zv::book
