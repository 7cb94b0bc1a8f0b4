#pragma once
// Library art by symbol name: each symbol is a picture file with measured bounds
// around its registration point.

#include <map>
#include <memory>
#include <string>

#include "stage/art.hpp"
#include "stage/art_source.hpp"

namespace zv::book {

class ArtLibrary : public stage::ArtSource {
public:
    void add(const std::string& symbol, std::string source, stage::Rect bounds);
    bool has(const std::string& symbol) const { return entries_.count(symbol) != 0; }
    // A new instance each call; an unknown symbol is a StageError.
    std::shared_ptr<stage::Art> create(const std::string& symbol) const;
    std::shared_ptr<stage::Art> createArt(const std::string& symbol) const override;

private:
    struct Entry {
        std::string source;
        stage::Rect bounds;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace zv::book
