#pragma once
// One run of the book: the authored content loaded for the edition, the real
// services, and the root scene on the stage.

#include <memory>
#include <string>

#include "app/options.hpp"
#include "book/authored_book.hpp"
#include "services/clipboard.hpp"
#include "services/platform_services.hpp"
#include "stage/stage.hpp"

namespace zv::app {

class BookSession {
public:
    // Loads the book and puts its root on the stage; on bad content or folders it
    // returns nullptr with a one-line `error`.
    static std::unique_ptr<BookSession> open(const Options& options, stage::Stage& stage, std::string& error);
    ~BookSession();

    const book::Book& book() const { return book_; }

private:
    BookSession() = default;
    std::unique_ptr<services::Clipboard> clipboard_;
    std::unique_ptr<services::PlatformServices> services_;
    book::Book book_;
};

// Draws one page at one frame with no behaviour: the authoring preview.
bool showPreview(const Options& options, stage::Stage& stage, std::string& error);

// The edition's name in the book file.
const char* editionName(Edition edition);

}  // namespace zv::app
