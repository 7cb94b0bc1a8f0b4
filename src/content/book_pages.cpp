#include "content/book_pages.hpp"

#include "content/question_pages.hpp"
#include "content/spread_menus.hpp"
#include "content/template_objects.hpp"

namespace zv::content {

player::PageClasses bookPageClasses() {
    player::PageClasses c;
    c.bind<FirstSpreadMenu>("page0_1_D");
    c.bind<Question1>("page0_1_1_M");
    c.bind<Question2>("page0_1_2_M");
    c.bind<Question3>("page0_1_3_M");
    c.bind<Question4>("page0_1_4_M");
    c.bind<Question5>("page0_1_5_M");
    c.bind<SecondSpreadMenu>("page2_3_D");
    c.bind<Question6>("page2_3_1_M");
    c.bind<Question7>("page2_3_2_M");
    c.bind<Question8>("page2_3_3_M");
    c.bind<Question9>("page2_3_4_M");
    c.bind<Question10>("page2_3_5_M");
    return c;
}

void checkPageClasses(const book::Book& book, const player::PageClasses& classes) {
    for (const auto& placed : book.desc(book.rootSymbol()).objects) {
        const book::ObjectDescription& o = *placed.object;
        if (o.kind != book::AuthoredKind::Clip || !book.hasSymbol(o.symbol)) continue;
        if (book.desc(o.symbol).baseFile != kTemplateFile || classes.has(o.name)) continue;
        throw book::AuthoredError(o.place.file, o.place.path,
                                  "the page '" + o.name + "' builds on '" + std::string(kTemplateFile) +
                                      "' but no page class plays it");
    }
}

}  // namespace zv::content
