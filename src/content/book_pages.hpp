#pragma once
// The book's page classes by page name, one for each row of the register
// (book_register.hpp), and the load check that every page built on the page template
// has one.

#include "book/authored_book.hpp"
#include "player/page_classes.hpp"

namespace zv::content {

player::PageClasses bookPageClasses();

// A book::AuthoredError, at the page's place on the root, for a page that builds on
// the page template but that no class in `classes` plays: it would only loop
// through its frames.
void checkPageClasses(const book::Book& book, const player::PageClasses& classes);

}  // namespace zv::content
