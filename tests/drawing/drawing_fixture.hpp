#pragma once
// A page with three placed children, its drawing tables, and library art whose
// pieces have known widths.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/drawing_tables.hpp"
#include "stage/art_source.hpp"
#include "stage/container.hpp"
#include "stage/graphics.hpp"

namespace zv::drawing::testing {

class FakeArt : public stage::ArtSource {
public:
    FakeArt() {
        for (int d = 0; d <= 9; ++d) widths["Digit" + std::to_string(d)] = 20 + d;  // Digit1 is 21 wide
        widths["DigitDot"] = 10;
        widths["DigitSlash"] = 12;
        widths["DigitPlus"] = 30;
        widths["DigitMinus"] = 25;
    }
    std::shared_ptr<stage::Art> createArt(const std::string& symbol) const override {
        auto it = widths.find(symbol);
        if (it == widths.end()) return nullptr;
        return std::make_shared<stage::Art>(symbol, symbol + ".svg", stage::Rect::of(0, 0, it->second, 60));
    }
    std::map<std::string, double> widths;
};

struct PageFixture {
    std::shared_ptr<stage::Container> page = std::make_shared<stage::Container>();
    DrawingTables tables;
    FakeArt art;

    PageFixture() {
        for (const char* name : {"a", "b", "T"}) {
            auto placed = std::make_shared<stage::Shape>();
            placed->setName(name);
            page->addChild(placed);
        }
    }
    int count() const { return page->numChildren(); }
    int at(const stage::DisplayObject& child) const { return page->childIndex(child); }
    // Child names from the bottom, a drawing shown by `label` when it has one.
    std::vector<std::string> order(const std::map<const stage::DisplayObject*, std::string>& labels = {}) const {
        std::vector<std::string> names;
        for (auto& c : page->children()) {
            auto it = labels.find(c.get());
            names.push_back(it != labels.end() ? it->second : c->name());
        }
        return names;
    }
};

}  // namespace zv::drawing::testing
