/*
 * Puts the symbols in an order where each comes after those it places, and measures each one's
 * nesting depth and object count on the way. placementOrder goes depth first, keeping its path in
 * `trail` instead of on the call stack. A symbol is measured once all its references are in
 * `done`; treeSize depends on this, as it looks the placed symbols up there. The first cycle or
 * broken limit ends the work with an error at an object's place in its file.
 */
#include "book/symbol_graph.hpp"

#include <algorithm>

#include "book/authored_error.hpp"

namespace zv::book {
namespace {

struct Reference {
    std::string symbol;
    SourcePlace place;
};

// Children nest at most kMaxChildDepth deep, so recursion is safe here.
void collectReferences(const ObjectDescription& o, std::vector<Reference>& out) {
    // Repeated clips of one symbol are all kept, each with its own place for an error message; the
    // walk passes over those already measured.
    if (o.kind == AuthoredKind::Clip) out.push_back({o.symbol, o.place});
    for (const auto& c : o.children) collectReferences(*c, out);
}

// What a finished symbol amounts to: its levels of nesting, itself included, and the objects it
// places in all.
struct Measure {
    int depth = 1;
    std::uint64_t objects = 0;
};

// Saturates just past the limit: fan-out over 32 levels would overflow any integer.
std::uint64_t cappedSum(std::uint64_t a, std::uint64_t b) {
    // Both inputs are themselves at most the limit plus one, so the sum cannot overflow. A result
    // of 200001 just means too many.
    return std::min(a + b, kMaxPlacedObjects + 1);
}

std::uint64_t treeSize(const ObjectDescription& o, const std::map<std::string, Measure>& done) {
    std::uint64_t n = 1;
    // The clip counts as one object on top of its symbol's: a clip of a symbol with 10 objects
    // adds 11.
    if (o.kind == AuthoredKind::Clip) n = cappedSum(n, done.at(o.symbol).objects);
    for (const auto& c : o.children) n = cappedSum(n, treeSize(*c, done));
    return n;
}

[[noreturn]] void tooDeep(const Reference& r) {
    throw AuthoredError(r.place.file, r.place.path,
                        "placing '" + r.symbol + "' here nests symbols more than " +
                            std::to_string(kMaxSymbolNesting) + " deep");
}

}  // namespace

std::vector<std::string> placementOrder(
    const std::map<std::string, const TimelineDescription*, std::less<>>& symbols) {
    // One symbol on the current path; `next` is the index of the first reference not yet followed.
    struct Visit {
        std::string name;
        std::vector<Reference> refs;
        std::size_t next = 0;
    };
    auto start = [&](const std::string& name) {
        Visit v{name, {}, 0};
        // The names clips use must be keys of `symbols`, or `at` throws.
        for (const auto& p : symbols.at(name)->objects) collectReferences(*p.object, v.refs);
        return v;
    };

    std::map<std::string, Measure> done;
    // True while a symbol is on the trail, which is how a cycle is recognised.
    std::map<std::string, bool> visiting;
    std::vector<std::string> order;
    for (const auto& [first, unused] : symbols) {
        if (done.count(first)) continue;
        std::vector<Visit> trail{start(first)};
        visiting[first] = true;
        while (!trail.empty()) {
            Visit& top = trail.back();
            if (top.next < top.refs.size()) {
                const Reference& r = top.refs[top.next++];
                if (done.count(r.symbol)) continue;
                if (visiting[r.symbol]) {
                    std::string cycle;
                    bool on = false;
                    // Names only the loop itself: with a trail of a, b, c where c places b, the
                    // message shows "b > c > b".
                    for (const auto& t : trail) {
                        on = on || t.name == r.symbol;
                        if (on) cycle += t.name + " > ";
                    }
                    throw AuthoredError(
                        r.place.file, r.place.path,
                        "the symbol '" + r.symbol + "' places itself (" + cycle + r.symbol + ")");
                }
                if (trail.size() >= static_cast<std::size_t>(kMaxSymbolNesting)) tooDeep(r);
                Visit next = start(r.symbol);
                visiting[r.symbol] = true;
                // Growing the trail may move its elements, so `top` and `r` must not be used after
                // this.
                trail.push_back(std::move(next));
                continue;
            }

            // Everything this symbol places is measured: measure it.
            Measure m;
            // The trail check alone is not enough: a symbol measured earlier is not walked again,
            // so its depth below this one is known only from `done`.
            for (const auto& r : top.refs) {
                m.depth = std::max(m.depth, done.at(r.symbol).depth + 1);
                if (m.depth > kMaxSymbolNesting) tooDeep(r);
            }
            for (const auto& p : symbols.at(top.name)->objects) {
                m.objects = cappedSum(m.objects, treeSize(*p.object, done));
                // Tested after each object, so the error points at the one that crosses the limit;
                // exactly 200000 still passes.
                if (m.objects > kMaxPlacedObjects)
                    throw AuthoredError(
                        p.object->place.file, p.object->place.path,
                        "'" + top.name + "' places more than " + std::to_string(kMaxPlacedObjects) +
                            " objects up to here, counting what its clips place; a symbol " +
                            "places at most " + std::to_string(kMaxPlacedObjects));
            }
            visiting[top.name] = false;
            done[top.name] = m;
            order.push_back(top.name);
            // Comes last because `top` refers to the element removed here.
            trail.pop_back();
        }
    }
    return order;
}

}  // namespace zv::book
