#pragma once
// The six drawing tables of a page. Each maps a caller's index to the dynamic
// drawing it made; the table holds the drawing and the page holds it as a child,
// so an entry whose drawing was taken off the page with the page's other children
// is stale until the page starts again and the tables are replaced by empty ones
// (drawing_page.hpp).

#include <cstdint>
#include <map>
#include <memory>

#include "stage/container.hpp"
#include "stage/graphics.hpp"
#include "stage/text_field.hpp"

namespace zv::drawing {

// The name of every dynamic drawing; page content must not give it to its objects.
inline constexpr const char* kDynamicName = "dynamic";

enum class EntryState { Absent, Live, Stale };

template <class T>
class DrawingTable {
public:
    // The drawing stored under `index`, on the page or not; nullptr when absent.
    std::shared_ptr<T> stored(std::int32_t index) const {
        auto it = entries_.find(index);
        return it == entries_.end() ? nullptr : it->second;
    }
    EntryState state(const stage::Container& page, std::int32_t index) const {
        auto d = stored(index);
        if (!d) return EntryState::Absent;
        return page.hasChild(*d) ? EntryState::Live : EntryState::Stale;
    }
    // The drawing while it is a child of `page`, else nullptr.
    std::shared_ptr<T> live(const stage::Container& page, std::int32_t index) const {
        auto d = stored(index);
        return d && page.hasChild(*d) ? d : nullptr;
    }
    void store(std::int32_t index, std::shared_ptr<T> drawing) { entries_[index] = std::move(drawing); }
    void forget(std::int32_t index) { entries_.erase(index); }
    std::size_t size() const { return entries_.size(); }

private:
    std::map<std::int32_t, std::shared_ptr<T>> entries_;
};

struct DrawingTables {
    DrawingTable<stage::Shape> VectorShape;
    DrawingTable<stage::Shape> CircleShape;
    DrawingTable<stage::Shape> CurveShape;
    DrawingTable<stage::TextField> TextShape;
    DrawingTable<stage::Shape> LineShape;
    DrawingTable<stage::Container> PersianNumberShape;  // number containers of art pieces
};

}  // namespace zv::drawing
