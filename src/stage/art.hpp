#pragma once
// An instance of library art: a picture file with measured bounds around its
// registration point.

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

}  // namespace zv::stage
