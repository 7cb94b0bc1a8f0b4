/*
 * Keeps each symbol's picture source and bounds, and builds a new stage::Art from them on every
 * request; an unknown symbol gives null from createArt, which create turns into a StageError.
 */
#include "book/art_library.hpp"

#include "stage/stage_error.hpp"

namespace zv::book {

void ArtLibrary::add(const std::string& symbol, std::string source, stage::Rect bounds) {
    // A symbol added again replaces its earlier entry.
    entries_[symbol] = Entry{std::move(source), bounds};
}

std::shared_ptr<stage::Art> ArtLibrary::create(const std::string& symbol) const {
    auto art = createArt(symbol);
    if (!art) throw stage::StageError("no library art named '" + symbol + "'");
    return art;
}

std::shared_ptr<stage::Art> ArtLibrary::createArt(const std::string& symbol) const {
    auto it = entries_.find(symbol);
    if (it == entries_.end()) return nullptr;
    return std::make_shared<stage::Art>(symbol, it->second.source, it->second.bounds);
}

}  // namespace zv::book
