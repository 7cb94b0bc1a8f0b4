// What lies under a page's texts, and under a drawing that code puts at the
// bottom of the page, in each of the four views, by the recording renderer.

#include <gtest/gtest.h>

#include "link/controller_link.hpp"
#include "render/draw_list.hpp"
#include "shipped_book_fixture.hpp"
#include "stage/graphics.hpp"

namespace zv::content {
namespace {

class Views : public testing::ShippedBookFixture {};

TEST_F(Views, TheBackdropLiesUnderTextsAndBottomDrawingsWhereTheViewShowsIt) {
    constexpr std::uint32_t kPage = 0x15263F, kBlack = 0x000000, kWhite = 0xFFFFFF;
    struct Case {
        const char* name;
        const char* edition;
        int view;            // DirectView of the record applied; -1: none (a phone)
        const char* tozih;   // TozihPayeeeV
        std::uint32_t display;
        bool panel;          // backgroundS drawn
        std::uint32_t under; // what a text and a bottom drawing stand on
    };
    const Case cases[] = {
        {"phone", "phone", -1, "0", kPage, true, kPage},
        {"device view", "desktop", 0, "0", kBlack, false, kBlack},
        {"monitor view", "desktop", 1, "0", kWhite, true, kPage},  // the white shows in the bands only
        {"monitor view, TozihPayeeeV 1", "desktop", 1, "1", kBlack, false, kBlack},
    };
    for (const Case& c : cases) {
        for (const char* name : {"page2_3_2_M", "page0_1_D"}) {  // question 7, the first menu
            SCOPED_TRACE(std::string(c.name) + ", " + name);
            load(c.edition);
            stage().display().backgroundColor = book.background();  // as the app sets it
            auto& page = *root->placedAs<player::QuestionPlayer>(name);
            run([&] {
                root->StopAll();
                page.gotoAndStop(2);
            });
            step();
            if (c.view >= 0) {
                page.DirectView = c.view;
                page.setFieldText("TozihPayeeeV", c.tozih);
                run([&] { link::OnLoadedTextFile(page); });
            }
            // A drawing at stacking position 0, as a question script puts one.
            auto drawing = std::make_shared<stage::Shape>();
            drawing->graphics().beginFill(0xFF0000);
            drawing->graphics().drawCircle(125, 125, 25);
            const int children = page.numChildren();
            run([&] { page.addChildAt(drawing, 0); });
            EXPECT_EQ(page.childAt(0), drawing);  // indexes as code left them
            EXPECT_EQ(page.numChildren(), children + 1);
            EXPECT_EQ(stage().display().backgroundColor, c.display);

            const auto drawn = render::recordDrawing(*root);
            const auto* panel = page.placed("backgroundS").get();
            auto indexOf = [&](auto&& accept) {
                for (std::size_t i = 0; i < drawn.size(); ++i)
                    if (accept(*drawn[i].object)) return static_cast<long>(i);
                return -1L;
            };
            const long panelAt = indexOf([&](const stage::DisplayObject& o) { return &o == panel; });
            const long drawingAt = indexOf([&](const stage::DisplayObject& o) { return &o == drawing.get(); });
            const long textAt = indexOf([&](const stage::DisplayObject& o) {
                auto* t = dynamic_cast<const stage::TextField*>(&o);
                if (!t || t->text().empty()) return false;
                for (auto* p = o.parent(); p; p = p->parent())
                    if (p == &page) return true;
                return false;
            });
            ASSERT_GE(drawingAt, 0);
            ASSERT_GE(textAt, 0) << "no text of the page is drawn";
            EXPECT_EQ(panelAt >= 0, c.panel);
            if (panelAt >= 0) {
                EXPECT_LT(panelAt, drawingAt) << "the panel covers the drawing";
                EXPECT_LT(panelAt, textAt);
            }
            // What the text and the drawing stand on.
            EXPECT_EQ(panelAt >= 0 ? kPage : c.display, c.under);
            // The panel takes no hits: a point on the page's empty middle finds no panel.
            for (auto* o = stage().hitTest({1025, 700}); o; o = o->parent()) EXPECT_NE(o, panel);
        }
    }
}

}  // namespace
}  // namespace zv::content
