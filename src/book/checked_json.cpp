/*
 * Reads authored JSON so that a fault can be reported with its file and path. readJsonFile rejects
 * unsuitable files before opening them and passes the text to parseJsonText, which parses it
 * twice: DocumentCheck walks it first, tracking the current path to name faults, and then the
 * document is built. The resulting JsonRef is a cursor into that document; each step to a field or
 * element returns a new JsonRef with a longer path and a share of the document. Its typed readers
 * throw an AuthoredError on a mismatch.
 */
#include "book/checked_json.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

#include "book/authored_error.hpp"

namespace zv::book {
namespace {

// 8388608 bytes; a file of exactly this size is still accepted.
constexpr std::uintmax_t kMaxFileSize = 8u << 20;

// A field of the root stands without a leading dot: "objects" under an empty path stays "objects",
// while "span" under "objects[12]" gives "objects[12].span".
std::string child(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Walks the document once before it is built, so that faults the parser finds
// (a field given twice, a number out of range) can be named by their path; the
// parsed value itself keeps only the last of such fields. Building the document
// with a parser callback instead takes time in the square of a list's length.
class DocumentCheck {
  public:
    using json = nlohmann::json;

    explicit DocumentCheck(std::string file) : file_(std::move(file)) {}

    // The parser's callbacks return true to go on; faults leave by exception instead of by a false
    // result.
    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(json::number_integer_t) { return value(); }
    bool number_unsigned(json::number_unsigned_t) { return value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return value(); }
    bool string(json::string_t&) { return value(); }
    bool binary(json::binary_t&) { return value(); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(json::string_t& key) {
        Level& top = stack_.back();
        // The set belongs to the innermost open object, so the same field name in a nested or
        // neighbouring object is no duplicate.
        if (!top.keys.insert(key).second)
            throw AuthoredError(file_, child(pathOfTop(), key),
                                "field '" + key + "' is given twice");
        // Remembered for the value that follows: it labels a nested level or ends the path of a
        // bad number.
        top.key = key;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        if (dynamic_cast<const json::out_of_range*>(&e)) {
            // A number beyond a double's range (1e400).
            auto quote = what.find('\'');
            std::string number = quote == std::string::npos ? std::string() : what.substr(quote);
            // Keeps the message short: a quoted number of more than 40 characters becomes its
            // first 36 plus the four of the ending, 40 in all.
            if (number.size() > 40) number = number.substr(0, 36) + "...'";
            throw AuthoredError(
                file_, pendingPath(),
                "the number " + number + " is too large (a number lies within 1.8e308 of 0)");
        }
        // Drops the library's bracketed exception tag and keeps the readable text after it.
        auto cut = what.find("] ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        throw AuthoredError(file_, "", what);
    }

  private:
    // One object or array that is still open. Only objects use keys and key, and only arrays use
    // next.
    struct Level {
        bool isObject;
        std::string label;  // how this level is reached from its parent
        std::set<std::string> keys;
        std::string key;   // objects: the field being read
        std::size_t next;  // arrays: the index of the next element
    };

    bool value() {
        // Only arrays count their values; in an object the current key already tells the place.
        if (!stack_.empty() && !stack_.back().isObject) ++stack_.back().next;
        return true;
    }
    bool open(bool isObject) {
        std::string label;
        // Taken before the push, while the back of the stack is still the parent. The root has no
        // parent and keeps an empty label.
        if (!stack_.empty()) label = elementLabel();
        stack_.push_back(Level{isObject, std::move(label), {}, {}, 0});
        return true;
    }
    bool close() {
        if (!stack_.empty()) stack_.pop_back();
        return true;
    }

    // The path of the value the parser is reading, before it is handed over.
    std::string pendingPath() const {
        if (stack_.empty()) return "";
        const Level& top = stack_.back();
        if (top.isObject) return child(pathOfTop(), top.key);
        // The bad number has not been counted yet, so next is its own index: in [1, 1e400] the
        // first value raised it to 1, and the path ends in [1].
        return pathOfTop() + "[" + std::to_string(top.next) + "]";
    }

    std::string elementLabel() {
        Level& parent = stack_.back();
        if (parent.isObject) return parent.key;
        // Counts a nested list or object when it opens, so close must not count it again.
        return "[" + std::to_string(parent.next++) + "]";
    }

    std::string pathOfTop() const {
        std::string path;
        // Starts at 1 because the root has no label. Labels "objects", "[12]" and "area" join to
        // "objects[12].area": an index is appended directly, a field name through child.
        for (std::size_t i = 1; i < stack_.size(); ++i) {
            const std::string& label = stack_[i].label;
            if (!label.empty() && label[0] == '[')
                path += label;
            else
                path = child(path, label);
        }
        return path;
    }

    std::string file_;
    // Outermost level first; empty before the root opens, and throughout for a document that is a
    // single plain value.
    std::vector<Level> stack_;
};

}  // namespace

std::string jsonKindName(const nlohmann::json& value) {
    if (value.is_object()) return "an object";
    if (value.is_array()) return "a list";
    if (value.is_string()) return "a text";
    if (value.is_boolean()) return "true or false";
    if (value.is_number()) return "a number";
    if (value.is_null()) return "null";
    return "something else";
}

void JsonRef::fail(const std::string& what) const {
    throw AuthoredError(file_, path_, what);
}

const JsonRef& JsonRef::object() const {
    if (!value_->is_object()) fail("expected an object, found " + jsonKindName(*value_));
    return *this;
}

const JsonRef& JsonRef::array() const {
    if (!value_->is_array()) fail("expected a list, found " + jsonKindName(*value_));
    return *this;
}

bool JsonRef::has(std::string_view key) const {
    // Unlike find, answers false for a value that is no object instead of failing.
    return value_->is_object() && value_->find(key) != value_->end();
}

std::optional<JsonRef> JsonRef::find(std::string_view key) const {
    object();
    auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    // The pointer leads into the shared document, so the new JsonRef takes a share of it and stays
    // valid after this one is gone.
    return JsonRef(document_, &*it, file_, child(path_, key));
}

JsonRef JsonRef::at(std::string_view key) const {
    auto found = find(key);
    // Reported at the object itself, as a missing field has no place of its own.
    if (!found) fail("the field '" + std::string(key) + "' is missing");
    return *found;
}

JsonRef JsonRef::at(std::size_t index) const {
    array();
    // Must come before the index operator, which is undefined past the end of a const array.
    if (index >= value_->size()) fail("has no element " + std::to_string(index));
    return JsonRef(document_, &(*value_)[index], file_, path_ + "[" + std::to_string(index) + "]");
}

void JsonRef::allowOnly(std::initializer_list<std::string_view> allowed) const {
    allowOnly(std::vector<std::string_view>(allowed));
}

void JsonRef::allowOnly(const std::vector<std::string_view>& allowed) const {
    object();
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool known = false;
        for (auto a : allowed) known = known || a == it.key();
        if (known) continue;
        std::string list;
        for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        // Thrown directly instead of through fail, so that the path names the unknown field and
        // not the object around it.
        throw AuthoredError(file_, child(path_, it.key()),
                            "unknown field '" + it.key() + "' (known here: " + list + ")");
    }
}

double JsonRef::number() const {
    if (!value_->is_number()) fail("expected a number, found " + jsonKindName(*value_));
    double v = value_->get<double>();
    if (!std::isfinite(v)) fail("expected a finite number");
    return v;
}

int JsonRef::integer() const {
    double v = number();
    // 3.0 is accepted as 3 and 3.5 is not. The range is tested before the cast, because converting
    // a double outside int's range is undefined.
    if (v != std::floor(v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        fail("expected a whole number, found " + value_->dump());
    return static_cast<int>(v);
}

bool JsonRef::boolean() const {
    if (!value_->is_boolean()) fail("expected true or false, found " + jsonKindName(*value_));
    return value_->get<bool>();
}

std::string JsonRef::string() const {
    if (!value_->is_string()) fail("expected a text, found " + jsonKindName(*value_));
    return value_->get<std::string>();
}

std::uint32_t JsonRef::color() const {
    if (!value_->is_string()) fail("expected a colour \"#RRGGBB\", found " + jsonKindName(*value_));
    std::string s = value_->get<std::string>();
    bool ok = s.size() == 7 && s[0] == '#';
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; ok && i < s.size(); ++i) {
        char c = s[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        ok = d >= 0;
        // Each digit shifts the earlier ones up by four bits: "#FF8000" goes through 0xF, 0xFF and
        // 0xFF8 to 0xFF8000. Digits of either case are accepted, and the loop stops at the first
        // bad character.
        rgb = rgb * 16 + static_cast<std::uint32_t>(d < 0 ? 0 : d);
    }
    if (!ok) fail("expected a colour \"#RRGGBB\", found \"" + s + "\"");
    return rgb;
}

JsonRef parseJsonText(const std::string& text, const std::string& shownAs) {
    DocumentCheck check(shownAs);
    // Has to run before the document is built, where a repeated field would no longer show. The
    // result can be ignored, since the check throws on a parse error.
    nlohmann::json::sax_parse(text, &check);
    auto document = std::make_shared<nlohmann::json>();
    try {
        *document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw AuthoredError(shownAs, "", e.what());  // the check has named every fault it knows
    }
    // Taken before the call, because the order in which arguments are evaluated is not fixed and
    // document may already have been moved from.
    const nlohmann::json* root = document.get();
    return JsonRef(std::move(document), root, shownAs, "");
}

std::string notAFileFault(const std::filesystem::path& file) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(file.c_str(), &st) != 0) {
        // Saved at once, before another library call can change errno.
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return "no such file";
        if (e == ELOOP) return "is a symbolic link loop";
        return std::string("cannot be read (") + std::strerror(e) + ")";
    }
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    if (S_ISFIFO(st.st_mode)) return "is a named pipe, not a file";
    if (S_ISSOCK(st.st_mode)) return "is a socket, not a file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a file";
    return "is not a regular file";
}

JsonRef readJsonFile(const std::filesystem::path& file, const std::string& shownAs) {
    std::error_code ec;
    // Tested before opening, as opening a named pipe for reading can block until something writes
    // to it.
    if (auto fault = notAFileFault(file); !fault.empty()) throw AuthoredError(shownAs, "", fault);
    auto size = std::filesystem::file_size(file, ec);
    if (ec) throw AuthoredError(shownAs, "", "cannot be read");
    if (size > kMaxFileSize)
        throw AuthoredError(shownAs, "",
                            "is larger than " + std::to_string(kMaxFileSize) + " bytes");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty file gets through and is then reported by
    // the parser as malformed.
    if (!in && !in.eof()) throw AuthoredError(shownAs, "", "cannot be read");
    return parseJsonText(text.str(), shownAs);
}

}  // namespace zv::book
