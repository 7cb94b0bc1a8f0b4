/*
 * Binds a class to each registered page name and checks a loaded book against those bindings. Both
 * work by the page's instance name, so a register row and the object on the root must agree on it
 * exactly.
 */
#include "content/book_pages.hpp"

#include "content/book_register.hpp"
#include "content/question_page.hpp"
#include "content/spread_menu_page.hpp"
#include "content/template_objects.hpp"

namespace zv::content {

player::PageClasses bookPageClasses() {
    player::PageClasses c;
    for (const PageRow& row : bookRegister()) {
        // The menu factory keeps a reference to its row, which stays valid because the register is
        // a static that never changes.
        if (row.menu)
            c.bind(std::string(row.page), [&row](std::shared_ptr<const stage::Timeline> t, const player::PageEnvironment& env) {
                return std::make_shared<SpreadMenuPage>(std::move(t), env, *row.menu, *row.directions);
            });
        else
            c.bind(std::string(row.page), [q = row.question](std::shared_ptr<const stage::Timeline> t,
                                                             const player::PageEnvironment& env) {
                return std::make_shared<QuestionPage>(std::move(t), env, q);
            });
    }
    return c;
}

void checkPageClasses(const book::Book& book, const player::PageClasses& classes) {
    for (const auto& placed : book.desc(book.rootSymbol()).objects) {
        const book::ObjectDescription& o = *placed.object;
        // Objects that are no clips, or whose symbol the book lacks, are passed over here.
        if (o.kind != book::AuthoredKind::Clip || !book.hasSymbol(o.symbol)) continue;
        if (book.desc(o.symbol).baseFile != kTemplateFile || classes.has(o.name)) continue;
        throw book::AuthoredError(o.place.file, o.place.path,
                                  "the page '" + o.name + "' builds on '" + std::string(kTemplateFile) +
                                      "' but no page class plays it");
    }
}

}  // namespace zv::content
