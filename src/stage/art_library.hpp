#pragma once
// Library art by symbol name: each symbol is a picture file with measured bounds
// around its registration point.

#include <map>
#include <memory>
#include <string>

#include "stage/display_object.hpp"

namespace zv::stage {

class Art : public DisplayObject {
public:
    Art(std::string symbol, std::string source, Rect bounds)
        : symbol_(std::move(symbol)), source_(std::move(source)), bounds_(bounds) {}
    ObjectKind kind() const override { return ObjectKind::Art; }
    const std::string& symbol() const { return symbol_; }
    const std::string& source() const { return source_; }  // the picture file
    Rect localBounds() const override { return bounds_; }

private:
    std::string symbol_;
    std::string source_;
    Rect bounds_;
};

class ArtLibrary {
public:
    void add(const std::string& symbol, std::string source, Rect bounds);
    bool has(const std::string& symbol) const { return entries_.count(symbol) != 0; }
    // A new instance each call; an unknown symbol is a StageError.
    std::shared_ptr<Art> create(const std::string& symbol) const;

private:
    struct Entry {
        std::string source;
        Rect bounds;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace zv::stage
