/*
 * Decides whether a picture file can be used, and words the reason when it cannot. The checks run
 * from cheap to costly: file size, XML parsing, the root element, the work its elements would
 * cause, and last a trial load by librsvg. The work is measured on the parsed tree with <use>
 * references followed, because a small file can stand for a very large drawing. An empty string
 * means no fault at each stage.
 */
#include "book/art_check.hpp"

#include "book/checked_json.hpp"

#include <librsvg/rsvg.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

namespace zv::book {
namespace {

// External entities are never read: a picture is one file.
xmlParserInputPtr noExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

struct DocumentRelease {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// Copies the value and frees libxml's own string. A missing attribute and an empty one both come
// back as "".
std::string attribute(xmlNode* n, const char* name, const char* ns = nullptr) {
    xmlChar* v = ns ? xmlGetNsProp(n, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(ns))
                    : xmlGetNoNsProp(n, reinterpret_cast<const xmlChar*>(name));
    if (!v) return {};
    std::string s(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

// The work of each element, memoized: how many elements it draws and how deep,
// a <use> drawing what it refers to.
class Work {
public:
    // Ids are gathered for the whole tree first, since a <use> may refer to an element further on.
    // The tree and the bounds must outlive this object.
    Work(xmlNode* root, const ArtBounds& bounds) : bounds_(bounds) { collectIds(root, 0); }

    struct Weight {
        double elements = 0, depth = 0;
    };

    // Empty when within bounds.
    std::string check(xmlNode* root) {
        // The order matters: a tree found too deep is not weighed at all, and after a cycle the
        // weights mean nothing, so that is reported before they are compared.
        if (tooDeep_) return "nests elements deeper than " + whole(bounds_.nesting);
        Weight w = weigh(root, 0);
        if (cycle_) return "has a <use> that refers to itself";
        if (w.depth > bounds_.nesting) return "nests elements deeper than " + whole(bounds_.nesting);
        if (w.elements > bounds_.elements)
            return "has more than " + whole(bounds_.elements) + " elements when its <use> references are expanded";
        return {};
    }

private:
    // Drops the decimals that to_string would print for a double: 32.0 becomes "32", not
    // "32.000000".
    static std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }

    void collectIds(xmlNode* n, int depth) {
        // Also bounds the recursion. The call for an element's children is made even when it has
        // none, so with a nesting bound of 2 an element on the third level sets tooDeep_.
        if (depth > bounds_.nesting) {
            tooDeep_ = true;
            return;
        }
        for (xmlNode* c = n; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            // emplace keeps the first element when an id occurs twice.
            if (std::string id = attribute(c, "id"); !id.empty()) ids_.emplace(id, c);
            collectIds(c->children, depth + 1);
        }
    }

    // A plain href goes before the xlink one. Only "#id" within the same document is followed; for
    // anything else, or an unknown id, the <use> counts as a single element.
    xmlNode* referenced(xmlNode* use) {
        std::string href = attribute(use, "href");
        if (href.empty()) href = attribute(use, "href", "http://www.w3.org/1999/xlink");
        if (!href.starts_with("#")) return nullptr;
        auto it = ids_.find(href.substr(1));
        return it == ids_.end() ? nullptr : it->second;
    }

    Weight weigh(xmlNode* n, int depth) {
        // Without this memo, a chain of groups that each use the one before twice would double the
        // visits at every link.
        if (auto it = weights_.find(n); it != weights_.end()) return it->second;
        // Reports a depth over the bound. Each ancestor adds one to it, so check() is certain to
        // see it.
        if (depth > bounds_.nesting || cycle_) return {1, bounds_.nesting + 1};
        // inProgress_ holds the elements on the current path. Meeting one again means a <use>
        // leads back to something that contains it, such as a <use> of "#a" inside the group with
        // id "a".
        if (!inProgress_.insert(n).second) {
            cycle_ = true;
            return {};
        }
        // A group of three plain shapes weighs 4 elements and depth 2; a <use> of that group
        // weighs 5 and depth 3.
        Weight w{1, 1};
        for (xmlNode* c = n->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            Weight cw = weigh(c, depth + 1);
            // Sums stop at one past the bound, which is enough to fail: with a bound of 1000, 900
            // + 300 becomes 1001. Repeated doubling thus cannot grow the number further.
            w.elements = std::min(w.elements + cw.elements, bounds_.elements + 1);
            w.depth = std::max(w.depth, cw.depth + 1);
        }
        if (n->name && std::strcmp(reinterpret_cast<const char*>(n->name), "use") == 0)
            if (xmlNode* target = referenced(n)) {
                Weight tw = weigh(target, depth + 1);
                w.elements = std::min(w.elements + tw.elements, bounds_.elements + 1);
                w.depth = std::max(w.depth, tw.depth + 1);
            }
        inProgress_.erase(n);
        weights_[n] = w;
        return w;
    }

    const ArtBounds& bounds_;
    std::map<std::string, xmlNode*> ids_;
    std::map<xmlNode*, Weight> weights_;
    std::set<xmlNode*> inProgress_;
    bool tooDeep_ = false, cycle_ = false;
};

}  // namespace

// Returns the end of a sentence, such as "cannot be read", for the caller to put after the
// picture's name; empty when the file passes.
std::string artFault(const std::filesystem::path& file, const ArtBounds& bounds) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return "cannot be read";
    // Tested before the file is read, so an oversized one is never loaded into memory.
    if (static_cast<double>(size) > bounds.bytes)
        return "is larger than " + std::to_string(static_cast<long long>(bounds.bytes)) + " bytes";
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return "cannot be read";
    const std::string data = text.str();

    static std::once_flag once;
    // The entity loader is one setting for the whole process, so it also holds for other users of
    // libxml2 in this program.
    std::call_once(once, [] { xmlSetExternalEntityLoader(noExternalEntity); });
    // Entities are expanded, as the SVG library does, so that what they add is counted;
    // the parser's own limits refuse an entity that expands without end.
    std::unique_ptr<xmlDoc, DocumentRelease> doc(xmlReadMemory(
        data.data(), static_cast<int>(data.size()), nullptr, nullptr,
        XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root) return "cannot be read as SVG: it is not well-formed XML";
    if (std::strcmp(reinterpret_cast<const char*>(root->name), "svg") != 0)
        return "cannot be read as SVG: its root element is <" + std::string(reinterpret_cast<const char*>(root->name)) + ">, not <svg>";
    // Comes before librsvg is given the data, so that library loads only pictures within the
    // bounds.
    if (auto fault = Work(root, bounds).check(root); !fault.empty()) return fault;

    // Within bounds: the renderer's library has the last word on whether it reads.
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data.data()), data.size(), &error);
    if (!handle) {
        std::string why = error && error->message ? error->message : "unknown reason";
        if (error) g_error_free(error);
        return "cannot be read as SVG: " + why;
    }
    // The handle served only to learn whether the picture loads; nothing is drawn from it.
    g_object_unref(handle);
    return {};
}

// Uses `shown` in the message, so the name can differ from the path that is opened. A missing file
// gets its own wording, as its fault does not read as the end of a sentence; the picture is
// examined only once the path has proved to be a file.
std::string artFileMessage(const std::filesystem::path& file, const std::string& shown) {
    if (auto fault = notAFileFault(file); fault == "no such file") return "no such file '" + shown + "'";
    else if (!fault.empty()) return "the file '" + shown + "' " + fault;
    if (auto fault = artFault(file); !fault.empty()) return "the picture '" + shown + "' " + fault;
    return {};
}

}  // namespace zv::book
