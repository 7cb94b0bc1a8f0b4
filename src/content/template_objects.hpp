#pragma once
// What every page with the page template carries by name: its placed objects, its
// settings and status fields and its calibration fields.

#include <optional>
#include <string_view>
#include <vector>

#include "book/object_description.hpp"

namespace zv::content {

struct TemplateObject {
    std::string_view name;
    std::optional<book::AuthoredKind> kind;  // none: any kind will do
    bool required = true;                     // calibration fields are reported only when present
};

// The shared file that every page with the page template builds on.
inline constexpr std::string_view kTemplateFile = "pages/template.json";

const std::vector<TemplateObject>& templateObjects();

// The pages that carry the page template: the register's, both spread menus and the
// ten questions.
const std::vector<std::string_view>& templatePages();

}  // namespace zv::content
