#pragma once
// Reading authored JSON with the place of every value at hand, so that each fault
// names its file and JSON path.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::book {

// A value of a parsed file and where it stands in it.
class JsonRef {
  public:
    JsonRef(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value,
            std::string file, std::string path)
        : document_(std::move(document)),
          value_(value),
          file_(std::move(file)),
          path_(std::move(path)) {}

    const nlohmann::json& value() const { return *value_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

    [[noreturn]] void fail(const std::string& what) const;

    bool isObject() const { return value_->is_object(); }
    bool isArray() const { return value_->is_array(); }
    bool isString() const { return value_->is_string(); }

    // Fails unless the value is an object, or an array.
    const JsonRef& object() const;
    const JsonRef& array() const;
    std::size_t size() const { return value_->size(); }

    bool has(std::string_view key) const;
    std::optional<JsonRef> find(std::string_view key) const;
    JsonRef at(std::string_view key) const;  // a missing field fails
    JsonRef at(std::size_t index) const;
    // Fails on the first field whose name is not in `allowed`.
    void allowOnly(std::initializer_list<std::string_view> allowed) const;
    void allowOnly(const std::vector<std::string_view>& allowed) const;

    double number() const;  // finite
    int integer() const;    // a whole number that fits an int
    bool boolean() const;
    std::string string() const;
    std::uint32_t color() const;  // "#RRGGBB"

  private:
    std::shared_ptr<const nlohmann::json> document_;
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

// The kind of a JSON value in words, for messages.
std::string jsonKindName(const nlohmann::json& value);

// Reads and parses a whole file; a missing, unreadable, oversized or malformed file
// and a field given twice in one object are AuthoredErrors. `shownAs` names the
// file in messages.
JsonRef readJsonFile(const std::filesystem::path& file, const std::string& shownAs);

// Why FILE cannot be read as an authored file ("no such file", "is a folder", "is
// a named pipe", "is a symbolic link loop", ...), or empty for a regular file.
std::string notAFileFault(const std::filesystem::path& file);

// The same for text already in memory.
JsonRef parseJsonText(const std::string& text, const std::string& shownAs);

}  // namespace zv::book
