#pragma once
// Reads one authored object (and its children) from its JSON fields, checking every
// field's name, type and range.

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "book/art_library.hpp"
#include "book/checked_json.hpp"
#include "book/object_description.hpp"

namespace zv::book {

// What reading needs to know of the book being loaded.
struct AuthoredContext {
    std::filesystem::path folder;  // the book folder; file paths in files are relative to it
    std::string edition;
    std::vector<std::string> editions;
    const ArtLibrary* art = nullptr;
    std::set<std::string, std::less<>> symbols;

    // How a file of the book is named in messages.
    std::string shown(const std::filesystem::path& relative) const;
    // A path written at `at`, relative to `from` (a folder inside the book); it must
    // stay inside the book folder. The result is relative to the book folder.
    std::filesystem::path relativePath(const JsonRef& at,
                                       const std::filesystem::path& from = {}) const;
};

// The fields of one object: an override first, then the object it overrides; a
// field is taken from the first that gives it.
class ObjectFields {
  public:
    explicit ObjectFields(std::vector<JsonRef> layers) : layers_(std::move(layers)) {}
    std::optional<JsonRef> find(std::string_view key) const;
    const JsonRef& top() const { return layers_.front(); }
    const std::vector<JsonRef>& layers() const { return layers_; }

  private:
    std::vector<JsonRef> layers_;
};

// `onTimeline`: the object stands on a timeline and may name a span (read by the
// caller); children of buttons, layers and markers may not. Children nest at most
// kMaxChildDepth deep.
inline constexpr int kMaxChildDepth = 16;
std::shared_ptr<ObjectDescription> readObject(const ObjectFields& fields, const AuthoredContext& context,
                                       bool onTimeline, int depth = 0);

// A per-edition text: a plain text, or an object giving one text per edition.
std::string readEditionText(const JsonRef& value, const AuthoredContext& context);

}  // namespace zv::book
