#pragma once
// The prompt texts of the pages with the page template, authored with each page
// (assets/README.md): every such page has one; a question's ends with the request
// to answer briefly that all ten share, a menu's is its greeting.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "book/authored_book.hpp"

namespace zv::content {

// The closing request of every question's prompt.
inline constexpr std::string_view kClosingRequest = "حالا به طور خلاصه بهم جواب بده که ";

// Fails with a book::AuthoredError naming the page when a template page has no
// prompt or a question's prompt does not end with the closing request.
void checkPrompts(const book::Book& book);

// The prompt of each page that the root places, by page name.
std::map<std::string, std::string, std::less<>> promptTexts(const book::Book& book);

}  // namespace zv::content
