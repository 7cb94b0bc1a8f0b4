#pragma once
// The shipped book on a stage with its own page classes and the bar, as the app binds them, and a
// store that never answers: no spread shows until a test plays one. Input goes
// through the stage's pointer routing, so what covers a button matters.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/book_pages.hpp"
#include "content/book_rules.hpp"
#include "content/question_page.hpp"
#include "content/spread_menu_page.hpp"
#include "content_test_support.hpp"
#include "shell/app_root.hpp"
#include "shell/navigation_bar.hpp"
#include "shell/third_spread.hpp"
#include "stage/stage.hpp"
#include "support/fake_store.hpp"

namespace zv::content::testing {

class ShippedBookFixture : public ::testing::Test {
protected:
    std::unique_ptr<stage::Stage> stageHolder = std::make_unique<stage::Stage>();
    std::shared_ptr<services::FakeStoreFactory> stores =
        std::make_shared<services::FakeStoreFactory>(stageHolder->scheduler());
    book::Book book;
    std::shared_ptr<shell::AppRoot> root;
    // The screen that fitting sees; set it before `load`, since the bar fits itself once.
    stage::Size screen{2050, 1325};
    // Set before `load`: the pages draw art pieces from the book's library, as the app's do.
    bool artSource = false;

    void SetUp() override { load("phone"); }
    void TearDown() override {
        EXPECT_EQ(stage().scheduler().failures(), 0u) << "failures caught by the boundary";
        root.reset();
        stageHolder.reset();
    }

    void load(const std::string& edition) {
        if (root) stage().setRoot(nullptr);
        book = loadCheckedBook(shippedAssets(), edition);
        stage().setDesignSize(book.designSize());
        auto& d = stage().display();
        d.displaySize = {2050, 1325};
        d.screenResolution = d.fullScreenSize = screen;
        d.playerKind = edition == "desktop" ? "External" : "";
        shell::ShellEnvironment env;
        env.scheduler = &stage().scheduler();
        env.display = &stage().display();
        env.stores = stores;
        player::PageEnvironment pages;
        const book::ArtLibrary* art = &book.art();
        pages.art = [art](const std::string& symbol) -> stage::ObjectPtr { return art->create(symbol); };
        if (artSource) pages.artSource = art;
        const std::string rootSymbol = book.rootSymbol();
        const player::PageClasses classes = bookPageClasses();
        book.setClipFactory([=](const book::ClipRequest& r) -> stage::ClipPtr {
            if (r.symbol == rootSymbol) return std::make_shared<shell::AppRoot>(r.timeline, env);
            if (r.instance == "NavigationBar") return std::make_shared<shell::NavigationBar>(r.timeline);
            if (r.instance == "page4_5_D") return std::make_shared<shell::ThirdSpread>(r.timeline);
            return classes.make(r.instance, r.timeline, pages);
        });
        root = std::static_pointer_cast<shell::AppRoot>(book.makeRoot());
        stage().setRoot(root);
        run([&] { root->enterFirstFrame(); });
    }

    stage::Stage& stage() { return *stageHolder; }
    void run(const std::function<void()>& work) { stage().scheduler().runGuarded(work); }
    void step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) stage().step();
    }

    SpreadMenuPage& menu(std::string_view page) { return *root->placedAs<SpreadMenuPage>(page); }
    QuestionPage& question(std::string_view page) { return *root->placedAs<QuestionPage>(page); }
    std::string rootField(const char* name) { return root->field(name)->text(); }

    // As the root shows a spread: every page reset, then the menu played; the menu
    // sets itself up on the next tick.
    void showMenu(std::string_view page) {
        run([&] {
            root->StopAll();
            root->page(page)->play();
        });
        step();
    }

    // The centre of a page's placed object, in window pixels.
    stage::Point windowCentre(const stage::Clip& page, std::string_view name) {
        stage::ObjectPtr o = page.placed(name);
        stage::Rect b = o->concatenatedMatrix().apply(o->localBounds());
        return stage().transform().toWindow({b.x + b.width / 2, b.y + b.height / 2});
    }
    // Pointer input as a window delivers it, handled before the next tick.
    void pointAt(const stage::Clip& page, std::string_view name) {
        stage::Point p = windowCentre(page, name);
        stage().pointerMove(p.x, p.y);
        stage().scheduler().processEvents();
    }
    void clickAt(const stage::Clip& page, std::string_view name) {
        stage::Point p = windowCentre(page, name);
        stage().pointerMove(p.x, p.y);
        stage().pointerDown(p.x, p.y);
        stage().pointerUp(p.x, p.y);
        stage().scheduler().processEvents();
    }
};

}  // namespace zv::content::testing
