/*
 * Keeps art by symbol and builds a new instance from the stored entry on request.
 */
#include "stage/art_library.hpp"

#include "stage/stage_error.hpp"

namespace zv::stage {

void ArtLibrary::add(const std::string& symbol, std::string source, Rect bounds) {
    // Adding a symbol again replaces its entry, while instances already made keep the old values.
    entries_[symbol] = Entry{std::move(source), bounds};
}

std::shared_ptr<Art> ArtLibrary::create(const std::string& symbol) const {
    auto it = entries_.find(symbol);
    if (it == entries_.end()) throw StageError("no library art named '" + symbol + "'");
    auto art = std::make_shared<Art>(symbol, it->second.source, it->second.bounds);
    return art;
}

}  // namespace zv::stage
