/*
 * Adds up the work that a Lottie text asks of a player and names the first bound it breaks.
 * lottieBoundExceeded parses the text, checks the frame's sides and hands the layers to a Walk,
 * which follows precompositions by their "refId" and groups by their "it" lists. The number of
 * copies is passed down and multiplied by repeaters on the way, while the totals are shared by the
 * whole walk. As soon as a total or a depth passes its bound, Exceeded ends the walk, so a file
 * with a huge fan-out is not expanded in full.
 */
#include "book/overlay_bounds.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace zv::book {
namespace {

using nlohmann::json;

// Thrown out of the walk with the bound's name.
struct Exceeded {
    std::string bound;
};

// The largest number anywhere in a property, animated or not: the most a keyframe asks for.
double largestNumber(const json& j, int depth = 0) {
    if (depth > 16) return 0;
    if (j.is_number()) {
        double v = j.get<double>();
        return std::isfinite(v) ? v : 0;
    }
    // Starting from 0 makes a property with only negative numbers count as 0. Keyframe times are
    // included as well: a value of 5 keyed at time 60 gives 60, which errs on the high side.
    double most = 0;
    if (j.is_array() || j.is_object())
        for (const auto& e : j) most = std::max(most, largestNumber(e, depth + 1));
    return most;
}

// Path vertices: every "v" list under a path's data, keyframes included.
double vertices(const json& j, int depth = 0) {
    if (depth > 16) return 0;
    double n = 0;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The list's own length is the count, so its points are not searched again.
            if (it.key() == "v" && it->is_array()) n += static_cast<double>(it->size());
            else n += vertices(*it, depth + 1);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) n += vertices(e, depth + 1);
    }
    return n;
}

// The rise of a path's edges: over every "v" list, the sum of |dy| from each vertex
// to the next, the closing edge included.
double edgeRise(const json& j, int depth = 0) {
    if (depth > 16) return 0;
    double rise = 0;
    // The height of a point, with 0 standing in for anything that is not a pair with a finite
    // number.
    auto y = [](const json& point) {
        return point.is_array() && point.size() >= 2 && point[1].is_number() && std::isfinite(point[1].get<double>())
                   ? point[1].get<double>()
                   : 0.0;
    };
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "v" && it->is_array() && !it->empty()) {
                // The modulo leads from the last vertex back to the first. Heights 0, 100, 100, 0
                // give 100 + 0 + 100 + 0 = 200; a single vertex gives 0.
                for (std::size_t i = 0; i < it->size(); ++i)
                    rise += std::fabs(y((*it)[(i + 1) % it->size()]) - y((*it)[i]));
            } else {
                rise += edgeRise(*it, depth + 1);
            }
        }
    } else if (j.is_array()) {
        for (const auto& e : j) rise += edgeRise(e, depth + 1);
    }
    return rise;
}

// Returns null for a non-object as well as for a missing key, so callers can probe malformed files
// without checking first. The pointer reaches into the parsed document and lives as long as it
// does.
const json* member(const json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Only a textual "ty" counts; anything else gives an empty name, which matches no shape item
// below.
std::string type(const json& j) {
    const json* t = member(j, "ty");
    return t && t->is_string() ? t->get<std::string>() : std::string();
}

// Carries the totals through one walk. It keeps pointers into `root` and a reference to `bounds`,
// so both must outlive it, and a second file needs a fresh Walk.
class Walk {
public:
    Walk(const json& root, const LottieBounds& bounds, double frameHeight)
        : bounds_(bounds), frameHeight_(frameHeight) {
        // Only assets with "layers" are precompositions, so others, such as pictures, stay out of
        // the map. If an id occurs twice, emplace keeps the first.
        if (const json* assets = member(root, "assets"); assets && assets->is_array())
            for (const auto& a : *assets)
                if (const json* id = member(a, "id"); id && id->is_string())
                    if (const json* layers = member(a, "layers")) precomps_.emplace(id->get<std::string>(), layers);
    }

    void layers(const json& list, double copies, int depth) {
        if (!list.is_array()) return;
        for (const auto& layer : list) {
            add(layers_, copies, bounds_.layers, "layers");
            if (const json* shapes = member(layer, "shapes")) items(*shapes, copies, 1);
            if (const json* masks = member(layer, "masksProperties"); masks && masks->is_array())
                for (const auto& m : *masks) add(points_, copies * vertices(m), bounds_.points, "points");
            const json* ref = member(layer, "refId");
            if (!ref || !ref->is_string()) continue;
            auto used = precomps_.find(ref->get<std::string>());
            // A "refId" that names no precomposition, for example that of a picture layer, adds
            // nothing more.
            if (used == precomps_.end()) continue;
            // Tested before going down, so a precomposition that uses itself ends here too. The
            // root layers are at depth 0; with a bound of 8, the ninth level throws.
            if (depth + 1 > bounds_.precompositionDepth) throw Exceeded{"precomposition depth"};
            this->layers(*used->second, copies, depth + 1);
        }
    }

private:
    // A group's items, each repeater multiplying what it repeats (counted here as
    // everything in the group: an upper bound, and what a reader can check).
    void items(const json& list, double copies, int depth) {
        if (!list.is_array()) return;
        if (depth > bounds_.groupDepth) throw Exceeded{"group depth"};
        // Repeaters are gathered in a pass of their own, since `copies` must be complete before
        // any item is counted. Repeaters of 10 and 20 in one list give 200, and one of 3 in a
        // group inside it gives 600 there.
        for (const auto& item : list) {
            if (type(item) != "rp") continue;
            const json* c = member(item, "c");
            const double n = c ? std::floor(largestNumber(*c)) : 0;
            if (n > bounds_.repeaterCopies) throw Exceeded{"repeater copies"};
            // A repeater with no copies or a missing count does not lower the total.
            copies *= std::max(1.0, n);
        }
        for (const auto& item : list) {
            add(shapes_, copies, bounds_.shapes, "shapes");
            const std::string t = type(item);
            if (t == "gr") {
                if (const json* it = member(item, "it")) items(*it, copies, depth + 1);
            } else if (t == "sh") {
                if (const json* ks = member(item, "ks")) {
                    add(points_, copies * vertices(*ks), bounds_.points, "points");
                    // Measured in frame heights, so the bound means the same for small and large
                    // files: a rise of 200 in a frame 100 high, with 10 copies, adds 20.
                    add(edgeHeights_, copies * edgeRise(*ks) / frameHeight_, bounds_.edgeHeights, "edge heights");
                }
            } else if (t == "sr") {
                const json* pt = member(item, "pt");
                // Each star point is counted as two vertices, an outer and an inner one, and
                // fractions round up: 4.5 points count as 10.
                add(points_, copies * (pt ? std::ceil(largestNumber(*pt)) * 2 : 0), bounds_.points, "points");
            }
        }
    }

    static void add(double& count, double n, double bound, const char* name) {
        count += n;
        // Written as a negated comparison so that a total that is not a number also counts as
        // exceeded.
        if (!(count <= bound)) throw Exceeded{name};
    }

    const LottieBounds& bounds_;
    std::map<std::string, const json*> precomps_;
    const double frameHeight_;
    double layers_ = 0, shapes_ = 0, points_ = 0, edgeHeights_ = 0;
};

}  // namespace

std::string lottieBoundExceeded(std::string_view text, const LottieBounds& bounds) {
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // result is empty as for other text that is not Lottie.
    json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) return {};
    for (const char* side : {"w", "h"})
        if (const json* v = member(root, side); v && v->is_number() && !(v->get<double>() <= bounds.largestSide))
            return "frame size";
    const json* h = member(root, "h");
    // The height divides the edge rise, so a missing one or one below 1 is taken as 1 and the
    // division never meets zero.
    const double height = h && h->is_number() && h->get<double>() >= 1 ? h->get<double>() : 1;
    try {
        Walk walk(root, bounds, height);
        if (const json* layers = member(root, "layers")) walk.layers(*layers, 1, 0);
    } catch (const Exceeded& e) {
        return e.bound;
    }
    return {};
}

}  // namespace zv::book
